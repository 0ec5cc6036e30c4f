// The REPLAY mark: while a replay plays, with the speed F gives it, gone at
// the replay's end; its "×" is drawn, not left out.
#include <gtest/gtest.h>

#include <string>

#include "front/front.h"
#include "front/layout.h"
#include "front/replay_mark.h"
#include "platform/text/text_render.h"

namespace {

TEST(ReplayMarkTest, ShowsWhileAReplayPlaysWithItsSpeed) {
    FrontState front;
    ResetFront(&front);
    FrontTick(&front, 1000);
    EXPECT_EQ(ReplayMarkText(front), "");
    EXPECT_FALSE(FrontOverlayShown(front));
    EXPECT_FALSE(FrontKeyDown(&front, 'f', false, false)) << "F is the game's outside a replay";

    EnableFastForward(&front);
    EXPECT_EQ(ReplayMarkText(front), "REPLAY \u00D71");
    EXPECT_TRUE(FrontOverlayShown(front));
    EXPECT_TRUE(FrontKeyDown(&front, 'f', false, false));
    EXPECT_EQ(ReplayMarkText(front), "REPLAY \u00D74");
    EXPECT_TRUE(FrontKeyDown(&front, 'f', false, false));
    EXPECT_EQ(ReplayMarkText(front), "REPLAY \u00D71");

    const uint64_t revision = front.revision;
    FrontReplayOver(&front);
    EXPECT_GT(front.revision, revision) << "the overlay is drawn again without it";
    EXPECT_EQ(ReplayMarkText(front), "");
    FrontTick(&front, 1000 + MarkMilliseconds);
    EXPECT_FALSE(FrontOverlayShown(front)) << "the end's picture is the game's own";

    EnableFastForward(&front);
    RestartFront(&front);
    EXPECT_EQ(ReplayMarkText(front), "") << "a new session plays no replay";
}

// Drawn in the top left corner, "×" included: its glyph is in the font.
TEST(ReplayMarkTest, DrawsItsTextWithTheTimesSign) {
    static Framebuffer picture;
    FrontState front;
    ResetFront(&front);
    EnableFastForward(&front);
    FrontKeyDown(&front, 'f', false, false);
    FrontTick(&front, 100000);  // past the toggle's own mark
    DrawFrontOverlay(front, &picture);
    const std::string text = ReplayMarkText(front);
    int box[4];
    ReplayMarkBox(text, box);
    EXPECT_EQ(box[0], layout::ReplayMarkX);
    EXPECT_LT(box[0] + box[2], 400) << "a corner, not the middle";
    // The "×" lies between "REPLAY " and "4".
    const int from = box[0] + 8 + MeasureText(DefaultFontHandle, "REPLAY ");
    const int to = box[0] + 8 + MeasureText(DefaultFontHandle, "REPLAY \u00D7");
    ASSERT_GT(to, from) << "the font has no glyph for the times sign";
    int lit = 0;
    for (int y = box[1]; y < box[1] + box[3]; ++y) {
        for (int x = from; x < to; ++x) {
            lit += picture.pixels[y * ScreenWidth + x] == layout::TitleColor ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 4);
    // Outside the box the picture is clear.
    EXPECT_EQ(picture.pixels[(box[1] + box[3] + 1) * ScreenWidth + box[0]], 0u);
    EXPECT_EQ(picture.pixels[box[1] * ScreenWidth + box[0]], layout::BorderColor);
}

}  // namespace
