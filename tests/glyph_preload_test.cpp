// Start-up renders every glyph the game draws, so that play never rasterizes
// one: a tour of every screen and every text on them adds nothing to the
// caches of the three fonts.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "platform/text/text_render.h"

namespace {

using GlyphPreloadTest = GameTest;

struct CacheCounts {
    int large;
    int huge;
    int standard;
};

CacheCounts Counts() {
    return {CachedGlyphCount(resources.fontLarge.handle),
            CachedGlyphCount(resources.fontHuge.handle), CachedGlyphCount(DefaultFontHandle)};
}

void Press(uint32_t bits) {
    RunFrames(1, bits);
    RunFrames(1, 0);
}

TEST_F(GlyphPreloadTest, EveryScreenAndEndingDrawsOnlyPreloadedGlyphs) {
    const CacheCounts before = Counts();
    ASSERT_GT(before.large, 0) << "no Japanese font installed";
    ASSERT_GT(before.huge, 0);

    // Title: every level digit up and back down to 1, both corridor texts,
    // AUTO.
    for (int i = 0; i < 4; ++i) {
        Press(BitRight);
    }
    for (int i = 0; i < 4; ++i) {
        Press(BitLeft);
    }
    Press(BitUp);
    Press(BitDown);
    RunFrames(1, BitAuto);
    // A won game with AUTO: the "A" mark, the hit points and every second of
    // the clock, then the clear cry and banner.
    RunFrames(1, BitAuto | BitConfirm);
    ASSERT_EQ(currentScreen, Play);
    playState.hp = 1000;
    RunFrames(3600, 0);
    ASSERT_EQ(currentScreen, GameClear);
    RunFrames(121, 0);
    // A lost game: the red 1 and the 0, then the game-over cry and banner.
    Press(BitConfirm);
    ASSERT_EQ(currentScreen, Title);
    StartGame();
    RunFrames(1, 0);
    playState.hp = 1;
    RunFrames(1, 0);
    playState.hp = 0;
    RunFrames(1, 0);
    ASSERT_EQ(currentScreen, GameOver);
    RunFrames(121, 0);

    const CacheCounts after = Counts();
    EXPECT_EQ(after.large, before.large);
    EXPECT_EQ(after.huge, before.huge);
    EXPECT_EQ(after.standard, before.standard);
}

}  // namespace
