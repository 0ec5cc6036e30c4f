#include "play/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace {

using PlayerTest = GameTest;

float PlayerY() {
    return playState.player.pos.y;
}

// A seed whose first Rand(1) gives `value`, so a blink can be staged.
uint32_t SeedWithFirstBlink(int value) {
    for (uint32_t seed = 1;; ++seed) {
        SeedRandom(seed);
        if (Rand(1) == value) {
            return seed;
        }
    }
}

// y after frame f of a jump with nothing held: 2 per frame of gravity until
// the speed passes 12 (frame 25, y = 175), then 13 per frame down to 450.
float JumpHeightByHand(int f) {
    if (f <= 25) {
        return static_cast<float>(450 - 35 * f + f * (f - 1));
    }
    if (f <= 46) {
        return static_cast<float>(175 + 13 * (f - 25));
    }
    return 450.0f;
}

TEST_F(PlayerTest, JumpFollowsItsArcAndLandsOnTheFortySeventhFrame) {
    StartGame();
    RunFrames(1, 0);
    float top = 450.0f;
    for (int f = 1; f <= 48; ++f) {
        // Confirm stays held through the landing: holding never jumps again.
        RunFrames(1, BitConfirm);
        ASSERT_FLOAT_EQ(PlayerY(), JumpHeightByHand(f)) << "frame " << f;
        top = std::min(top, PlayerY());
    }
    EXPECT_FLOAT_EQ(top, 126.0f);
    EXPECT_FLOAT_EQ(JumpHeightByHand(18), 126.0f);
}

TEST_F(PlayerTest, JumpNeedsAPressOnAFrameThatStartsStanding) {
    StartGame();
    // Confirm still held from the title: the first play frame does not jump.
    RunFrames(1, BitConfirm);
    EXPECT_FLOAT_EQ(PlayerY(), 450.0f);

    RunFrames(1, 0);
    RunFrames(1, BitConfirm);
    EXPECT_FLOAT_EQ(PlayerY(), 415.0f);
    RunFrames(45, 0);  // frame 46 of the jump
    EXPECT_FLOAT_EQ(PlayerY(), 448.0f);

    // Pressed on the landing frame, which starts in the air: no jump, and
    // holding on does not help.
    RunFrames(1, BitConfirm);
    EXPECT_FLOAT_EQ(PlayerY(), 450.0f);
    RunFrames(3, BitConfirm);
    EXPECT_FLOAT_EQ(PlayerY(), 450.0f);

    RunFrames(1, 0);
    RunFrames(1, BitConfirm);
    EXPECT_FLOAT_EQ(PlayerY(), 415.0f);
}

struct DiveCase {
    int downFrom;  // down held on these frames of the jump
    int downTo;
    int landingFrame;
    float top;
};

// Down held from the press: gravity 5 from frame 2, y = 450 - 35f + 5f(f-1)/2,
// back to 450 exactly on frame 15, top 310 on frames 7 and 8.
// Down from frame 19 (after the top at 126, speed -1): y = 126 + 5n(n+1)/2 - n
// after n more frames, 445 at n = 11 and past the ground at n = 12.
// Down on frame 2 only: speed -30, then +2 a frame, so it meets 12 exactly on
// frame 23 (y = 217) and gravity still adds once: 14 a frame from frame 24
// (y = 231), past the ground on frame 40; the top is 175.
const DiveCase DiveCases[] = {
    {1, 99, 15, 310.0f},
    {19, 99, 30, 126.0f},
    {2, 2, 40, 175.0f},
};

TEST_F(PlayerTest, HoldingDownChangesTheFall) {
    for (const DiveCase& c : DiveCases) {
        RestartProgram();
        StartGame();
        RunFrames(1, 0);
        int landed = 0;
        float top = 450.0f;
        for (int f = 1; f <= 60 && landed == 0; ++f) {
            const uint32_t down = f >= c.downFrom && f <= c.downTo ? BitDown : 0u;
            const uint32_t confirm = f == 1 ? BitConfirm : 0u;
            RunFrames(1, confirm | down);
            top = std::min(top, PlayerY());
            if (PlayerY() >= 450.0f) {
                landed = f;
            }
        }
        EXPECT_EQ(landed, c.landingFrame) << "down from " << c.downFrom;
        EXPECT_FLOAT_EQ(top, c.top) << "down from " << c.downFrom;
    }
}

TEST_F(PlayerTest, DownWhileStandingOnlySquashes) {
    StartGame();
    RunFrames(5, BitDown);
    EXPECT_FLOAT_EQ(PlayerY(), 450.0f);
    EXPECT_FLOAT_EQ(playState.player.vel.y, 0.0f);
}

struct WalkCase {
    uint32_t pad;
    int frames;
    float x;
};

// From x = 375: 15 px a frame, 7.5 with the slow key; 750 and 0 are the edges.
const WalkCase WalkCases[] = {
    {BitRight, 1, 390.0f},
    {BitRight | BitSlow, 1, 382.5f},
    {BitLeft, 1, 360.0f},
    {BitLeft | BitSlow, 1, 367.5f},
    {BitLeft | BitRight, 1, 360.0f},
    {BitLeft | BitRight | BitSlow, 3, 352.5f},
    {BitRight, 25, 750.0f},
    {BitRight, 40, 750.0f},
    {BitLeft, 25, 0.0f},
    {BitLeft, 40, 0.0f},
    {BitRight | BitSlow, 51, 750.0f},
};

TEST_F(PlayerTest, WalksAndStaysOnTheScreen) {
    for (const WalkCase& c : WalkCases) {
        RestartProgram();
        StartGame();
        RunFrames(c.frames, c.pad);
        EXPECT_FLOAT_EQ(playState.player.pos.x, c.x) << "pad " << c.pad << " x" << c.frames;
        EXPECT_FLOAT_EQ(PlayerY(), 450.0f);
    }
}

struct BoxCase {
    Vec2 pos;
    Vec2 shake;
    uint32_t pad;
    const char* box;
};

// Truncation toward zero after all additions: -2.5 draws at -2, not -3.
const BoxCase BoxCases[] = {
    {{375.0f, 450.0f}, {0.0f, 0.0f}, 0, "box 375 450 425 500 000000"},
    {{375.0f, 450.0f}, {0.0f, 0.0f}, BitDown, "box 375 470 425 500 000000"},
    {{2.5f, 300.7f}, {-5.0f, 4.0f}, BitDown, "box -2 324 47 354 000000"},
    {{750.0f, 126.0f}, {5.0f, -5.0f}, 0, "box 755 121 805 171 000000"},
};

TEST_F(PlayerTest, SquareIsDrawnWithShakeAndDuck) {
    for (const BoxCase& c : BoxCases) {
        playState.player.pos = c.pos;
        playState.shakeOffset = c.shake;
        padBits = c.pad;
        const std::vector<std::string> lines = CaptureCalls([] { DrawPlayer(); });
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.box);
    }
}

TEST_F(PlayerTest, BlinksOnlyWhileInvulnerableAndKeepsItsLabels) {
    const std::string box = "box 375 450 425 500 000000";
    const auto drawPlayer = [] {
        DrawPlayer();
        DrawPlayerLabels();
    };

    playState.invulnSeconds = 0;
    uint64_t before = RandDrawCount();
    std::vector<std::string> lines = CaptureCalls(drawPlayer);
    EXPECT_EQ(RandDrawCount(), before);
    EXPECT_TRUE(HasLine(lines, box));

    playState.invulnSeconds = 2;
    for (int blink : {0, 1}) {
        SeedRandom(SeedWithFirstBlink(blink));
        before = RandDrawCount();
        lines = CaptureCalls(drawPlayer);
        EXPECT_EQ(RandDrawCount(), before + 1);
        EXPECT_EQ(HasLine(lines, box), blink == 1) << "blink draw " << blink;
        ASSERT_EQ(lines.size(), blink == 1 ? 2u : 1u);
        EXPECT_EQ(lines.back().rfind("text large ", 0), 0u);
    }
}

struct LabelCase {
    int hp;
    int autoMode;
    const char* color;
};

const LabelCase LabelCases[] = {
    {5, 0, "ffffff"},
    {1, 0, "ff0000"},
    {0, 0, "ffffff"},  // the frame of the last hit is still drawn in full
    {3, 1, "ffffff"},
};

TEST_F(PlayerTest, LabelCentredOverTheSquare) {
    // x 382 (or 382.5) + 25 - 3, less half the width rounded down, then
    // truncated: 404 - half either way; y 450 - 50 + 2 = 402, "A" at 450 + 2.
    playState.shakeOffset = {-3.0f, 2.0f};
    for (float x : {382.0f, 382.5f}) {
        playState.player.pos = {x, 450.0f};
        for (const LabelCase& c : LabelCases) {
            playState.hp = c.hp;
            options.autoMode = c.autoMode;
            const int half = MeasureFormattedIntWithFont(resources.fontLarge, "%d", c.hp) / 2;
            const std::string lx = std::to_string(404 - half);
            std::vector<std::string> expected = {"text large " + lx + " 402 " + c.color + " " +
                                                 std::to_string(c.hp)};
            if (c.autoMode == 1) {
                expected.push_back("text large " + lx + " 452 ffffff A");
            }
            EXPECT_EQ(CaptureCalls([] { DrawPlayerLabels(); }), expected)
                << "hp " << c.hp << " x " << x;
        }
    }
}

}  // namespace
