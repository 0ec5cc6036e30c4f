// The board's check of a replay in its own process: replays played one after
// another give the verdicts a fresh runner gives, with nothing drawn.
#include "sim/replay_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/raster.h"
#include "platform/text/text_render.h"
#include "replay/replay_file.h"
#include "replay/replay_run.h"

namespace {

Replay ReadFixture(const std::string& text) {
    Replay replay{};
    std::string error;
    EXPECT_TRUE(ParseReplay(text, &replay, &error)) << error;
    return replay;
}

// Glyphs held by every font open; -1 where none is.
std::vector<int> GlyphCounts() {
    std::vector<int> counts;
    for (int font = 0; font < 16; ++font) {
        counts.push_back(CachedGlyphCount(font));
    }
    return counts;
}

}  // namespace

TEST(ReplayCheck, ReplaysInTurnGiveTheirVerdictsAndNothingIsDrawn) {
    std::ifstream file(PYROSKIP_SOURCE_DIR "/tests/replay/window_level5_auto.replay",
                       std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    const Replay good = ReadFixture(text.str());
    // The window recorded it: the runner's --verify says "level 5, AUTO, won
    // on frame 3717, 0 hits taken; 3847 frames".
    auto expectGood = [](const ReplayPlayer& player) {
        EXPECT_EQ(player.firstBadFrame, -1);
        EXPECT_EQ(player.frame, 3847);
        const GameOutcome& game = player.watch.lastFinished;
        EXPECT_TRUE(game.finished && game.won && game.autoMode);
        EXPECT_EQ(game.level, 5);
        EXPECT_EQ(game.endFrame, 3717);
        EXPECT_EQ(game.hitsTaken, 0);
    };
    ReplayPlayer first{};
    PlayReplayThrough(good, &first);
    expectGood(first);

    // A picture no game frame draws: it stays if nothing is drawn.
    for (uint32_t& pixel : framebuffer.pixels) {
        pixel = 0x12345678u;
    }
    const std::vector<int> glyphs = GlyphCounts();
    // The game's fonts stay open from one replay to the next.
    EXPECT_GE(*std::max_element(glyphs.begin(), glyphs.end()), 0);
    // Left held where the window's player walked right, in the second
    // second: caught at its check, and nothing after it is played.
    std::string changed = text.str();
    const size_t at = changed.find("\nright*4\n");
    ASSERT_NE(at, std::string::npos);
    changed.replace(at, 9, "\nleft*4\n");
    const Replay edited = ReadFixture(changed);
    ReplayPlayer bad{};
    PlayReplayThrough(edited, &bad);
    EXPECT_EQ(bad.firstBadFrame, 119);
    EXPECT_EQ(bad.frame, 120);

    ReplayPlayer again{};
    PlayReplayThrough(good, &again);
    expectGood(again);
    // Nothing was drawn into the framebuffer, and every glyph the game
    // measured was already rendered.
    int touched = 0;
    for (uint32_t pixel : framebuffer.pixels) {
        touched += pixel != 0x12345678u ? 1 : 0;
    }
    EXPECT_EQ(touched, 0);
    EXPECT_EQ(GlyphCounts(), glyphs);
}
