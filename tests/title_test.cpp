// The shell's press triggers and the title screen's rules, driven frame by
// frame through the headless backend.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "play/play_state.h"
#include "replay/frame_step.h"
#include "shell/shell.h"

namespace {

// Each test starts from a reset run with no key held; the seed and pad state are set before the
// platform and the shell start, and the platform is shut down again after every test.
struct TitleTest : ::testing::Test {
    void SetUp() override {
        ResetRun();
        headless.seed = 7;
        headless.padBits = 0;
        InitPlatform();
        StartUp();
    }
    void TearDown() override { ShutdownPlatform(); }
    // Runs one whole frame: poll, step, present. The bits are the keys held during that frame, not
    // presses, so a press exists only relative to the bits of the call before.
    void Frame(uint32_t bits) {
        headless.padBits = bits;
        FrameStep step = PollStep(nullptr);
        StepFrame(&step);
        Present();
    }
};

}  // namespace

TEST_F(TitleTest, KeyHeldOneFrameTriggersOnThatFrameOnly) {
    Frame(BitRight);
    EXPECT_EQ(triggers.rightPressed, 1);
    Frame(BitRight);
    EXPECT_EQ(triggers.rightPressed, 0);
    // The release frame is needed: right was held until now, and only a key that was up can
    // trigger again.
    Frame(0);
    Frame(BitRight | BitLeft);
    EXPECT_EQ(triggers.rightPressed, 1);
    EXPECT_EQ(triggers.leftPressed, 1);
    Frame(0);
    EXPECT_EQ(triggers.rightPressed + triggers.leftPressed, 0);
}

TEST_F(TitleTest, LevelMovesOnPressesWithinOneToFive) {
    const struct {
        int levelBefore;
        uint32_t bits;
        int levelAfter;
    } cases[] = {
        {1, BitLeft, 1},
        {1, BitRight, 2},
        {3, BitLeft, 2},
        {5, BitRight, 5},
        {3, BitLeft | BitRight, 3},
        {5, BitLeft | BitRight, 5},
        {1, BitLeft | BitRight, 2},  // left is refused at 1, then right applies
    };
    for (const auto& c : cases) {
        options.level = c.levelBefore;
        // Releases the keys of the case before. Without it, the 5/right case followed by
        // 3/left+right would see right as still held, so only left would apply and the level would
        // end at 2 instead of 3.
        Frame(0);
        Frame(c.bits);
        EXPECT_EQ(options.level, c.levelAfter) << "from " << c.levelBefore << " bits " << c.bits;
    }
    // Holding the key does not repeat.
    options.level = 1;
    Frame(0);
    for (int i = 0; i < 10; ++i) {
        Frame(BitRight);
    }
    EXPECT_EQ(options.level, 2);
}

TEST_F(TitleTest, CorridorDisplayFollowsHeldKeys) {
    const struct {
        int before;
        uint32_t bits;
        int after;
    } cases[] = {
        {0, BitUp, 1},           {1, BitUp, 1},           {1, BitDown, 0}, {0, BitDown, 0},
        {0, BitUp | BitDown, 0}, {1, BitUp | BitDown, 0}, {1, 0, 1},
    };
    for (const auto& c : cases) {
        options.corridorDisplay = c.before;
        // No release frame between cases, because the setting follows what is held rather than
        // presses. With both keys down, down wins; with neither, the old value stays.
        Frame(c.bits);
        EXPECT_EQ(options.corridorDisplay, c.after) << "from " << c.before << " bits " << c.bits;
    }
}

TEST_F(TitleTest, AutoIsOnExactlyWhileItsKeyIsHeld) {
    Frame(BitAuto);
    EXPECT_EQ(options.autoMode, 1);
    Frame(0);
    EXPECT_EQ(options.autoMode, 0);
    // AUTO for a game is what is held on the confirm frame.
    Frame(BitAuto | BitConfirm);
    EXPECT_EQ(currentScreen, Play);
    EXPECT_EQ(options.autoMode, 1);
}

TEST_F(TitleTest, ConfirmHeldAcrossTheStartDoesNotTriggerOnTheFirstPlayFrame) {
    Frame(BitConfirm);
    ASSERT_EQ(currentScreen, Play);
    // Confirm is still down from the title screen, so what was held must carry over the screen
    // change or play would see a false press.
    Frame(BitConfirm);
    EXPECT_EQ(triggers.confirmPressed, 0);
    Frame(0);
    Frame(BitConfirm);
    EXPECT_EQ(triggers.confirmPressed, 1);
}

TEST_F(TitleTest, ResetPlayLeavesOptionsAlone) {
    options = {4, 1, 1};
    playState.hp = 0;
    playState.timeLeft = -30;
    playState.subSecondFrames = 17;
    playState.bombs[999].phase = BombExploding;
    playState.corridor[5].active = 1;
    ResetPlay();
    EXPECT_EQ(options.level, 4);
    EXPECT_EQ(options.corridorDisplay, 1);
    EXPECT_EQ(options.autoMode, 1);
    EXPECT_EQ(playState.hp, 5);
    EXPECT_EQ(playState.timeLeft, 60);
    // The frame count within the second survives the reset, although the clock itself goes from
    // -30 back to 60.
    EXPECT_EQ(playState.subSecondFrames, 17);
    EXPECT_EQ(playState.bombs[999].phase, BombIdle);
    EXPECT_EQ(playState.corridor[5].active, 0);
    EXPECT_EQ(playState.activeSlots, 1);
    // Only the range of the emitter's position is checked, with both ends allowed.
    EXPECT_GE(playState.emitter.x, 0);
    EXPECT_LE(playState.emitter.x, 600);
}
