#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"

namespace {

using PlayFrameTest = GameTest;

const std::string SkyAtRest = "box 0 0 800 600 6bc6ff";

std::string Box(int x1, int y1, int x2, int y2, const char* color) {
    return "box " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
           std::to_string(y2) + " " + color;
}

// The time label as the next frame draws it: at the offset left by this one.
std::string TimeLabel(int value) {
    const Vec2 shake = playState.shakeOffset;
    return "text large " + std::to_string(static_cast<int>(shake.x)) + " " +
           std::to_string(static_cast<int>(shake.y)) + " ffffff " + std::to_string(value);
}

// The line drawn right after the sky.
std::string AfterSky(const std::vector<std::string>& lines) {
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].rfind("box ", 0) == 0 && lines[i].size() > 6 &&
            lines[i].compare(lines[i].size() - 6, 6, "6bc6ff") == 0) {
            return lines[i + 1];
        }
    }
    return "";
}

TEST_F(PlayFrameTest, FirstSecondOfTheFirstGameIsOneFrameThenSixtyOne) {
    StartGame();
    const std::vector<std::string> first = CaptureFrame(0);
    EXPECT_EQ(AfterSky(first), "text large 0 0 ffffff 60");
    EXPECT_EQ(playState.timeLeft, 59);
    // The slots in use follow the clock after this frame's tick: level 1 at
    // 59 seconds gives ((65 - 59) * 1) / 2 = 3, where 60 would give 2.
    EXPECT_EQ(playState.activeSlots, 3);

    RunFrames(60, 0);
    EXPECT_EQ(playState.timeLeft, 59);
    RunFrames(1, 0);
    EXPECT_EQ(playState.timeLeft, 58);
    RunFrames(60, 0);
    EXPECT_EQ(playState.timeLeft, 58);
    RunFrames(1, 0);
    EXPECT_EQ(playState.timeLeft, 57);
    const std::string label = TimeLabel(57);
    EXPECT_EQ(AfterSky(CaptureFrame(0)), label);
}

TEST_F(PlayFrameTest, WonOnTheFrameOfTheSixtiethDecrement) {
    StartGame();
    // Enough hit points to outlast every bomb of the minute.
    playState.hp = 1000;
    // First second one frame, then 59 seconds of 61 frames: 3600 frames.
    RunFrames(3599, 0);
    ASSERT_EQ(currentScreen, Play);
    EXPECT_EQ(playState.timeLeft, 1);
    RunFrames(1, 0);
    EXPECT_EQ(currentScreen, GameClear);
    EXPECT_EQ(playState.timeLeft, 120);
}

TEST_F(PlayFrameTest, StandingStillAtLevelFiveLosesWithTheLabelAtZero) {
    options.level = 5;
    StartGame();
    std::vector<std::string> lines;
    for (int frame = 1; frame <= 3600 && currentScreen == Play; ++frame) {
        lines = CaptureFrame(0);
    }
    ASSERT_EQ(currentScreen, GameOver);
    EXPECT_EQ(playState.hp, 0);
    // The frame of the last hit is drawn in full: the label already reads 0,
    // in white, and the boss music stops with the battle music.
    bool zeroLabel = false;
    for (const std::string& line : lines) {
        zeroLabel = zeroLabel || (line.starts_with("text large ") && line.ends_with(" ffffff 0"));
    }
    EXPECT_TRUE(zeroLabel);
    EXPECT_TRUE(HasLine(lines, "stop bgmBoss"));
    EXPECT_EQ(lines.back(), "play bgmTitle loop");
}

TEST_F(PlayFrameTest, NextGameContinuesTheSecondCounter) {
    StartGame();
    // The counter is 60 after the first frame and 29 after the 32nd, on which
    // the game is lost.
    RunFrames(31, 0);
    playState.hp = 0;
    RunFrames(1, 0);
    ASSERT_EQ(currentScreen, GameOver);
    RunFrames(1, BitConfirm);
    ASSERT_EQ(currentScreen, Title);
    RunFrames(1, 0);
    StartGame();
    ASSERT_EQ(currentScreen, Play);

    RunFrames(29, 0);
    EXPECT_EQ(playState.timeLeft, 60);
    RunFrames(1, 0);
    EXPECT_EQ(playState.timeLeft, 59);
}

TEST_F(PlayFrameTest, ShakeRollsXThenYAfterTheTimeLabel) {
    StartGame();
    RunFrames(1, 0);

    // The roll is the frame's first use of the generator.
    constexpr uint32_t seed = 77;
    SeedRandom(seed);
    const int sx = Rand(10) - 5;
    const int sy = Rand(10) - 5;
    SeedRandom(seed);
    playState.shakeOn = 1;
    playState.shakeOffset = {3.0f, -2.0f};
    std::vector<std::string> lines = CaptureFrame(0);

    EXPECT_EQ(AfterSky(lines), "text large 3 -2 ffffff 59");
    EXPECT_FLOAT_EQ(playState.shakeOffset.x, static_cast<float>(sx));
    EXPECT_FLOAT_EQ(playState.shakeOffset.y, static_cast<float>(sy));
    EXPECT_TRUE(HasLine(lines, Box(375 + sx, 450 + sy, 425 + sx, 500 + sy, "000000")));
    EXPECT_EQ(lines.back(), Box(sx, 500 + sy, 800 + sx, 610 + sy, "734a00"));

    // Shake off: the label still uses the last offset, everything after it none.
    playState.shakeOn = 0;
    lines = CaptureFrame(0);
    EXPECT_EQ(AfterSky(lines),
              "text large " + std::to_string(sx) + " " + std::to_string(sy) + " ffffff 59");
    EXPECT_FLOAT_EQ(playState.shakeOffset.x, 0.0f);
    EXPECT_FLOAT_EQ(playState.shakeOffset.y, 0.0f);
    EXPECT_EQ(lines.back(), "box 0 500 800 610 734a00");
}

TEST_F(PlayFrameTest, GroundIsDrawnOverTheJumpingPlayer) {
    StartGame();
    RunFrames(1, 0);
    RunFrames(1, BitConfirm);
    RunFrames(44, 0);
    // Frame 46 of the jump lands at 448: the ground covers the bottom 48 rows.
    const std::vector<std::string> lines = CaptureFrame(0);
    ASSERT_FLOAT_EQ(playState.player.pos.y, 448.0f);
    ASSERT_GE(lines.size(), 3u);
    const int sx = static_cast<int>(playState.shakeOffset.x);
    const int sy = static_cast<int>(playState.shakeOffset.y);
    EXPECT_EQ(lines[lines.size() - 3], Box(375 + sx, 448 + sy, 425 + sx, 498 + sy, "000000"));
    EXPECT_EQ(lines.back(), Box(sx, 500 + sy, 800 + sx, 610 + sy, "734a00"));
}

// A hit sets 2 seconds; the first is used up at the next boundary (on the hit
// frame itself when the counter is 0 there), the second 61 frames later.
TEST_F(PlayFrameTest, InvulnerabilityLastsUntilTheSecondBoundaryAfterNext) {
    for (int counterAtHit : {0, 1, 30, 60}) {
        RestartProgram();
        StartGame();
        RunFrames(1, 0);
        while (playState.subSecondFrames != counterAtHit) {
            RunFrames(1, 0);
        }
        playState.hp = 4;
        playState.invulnSeconds = 2;
        RunFrames(1, 0);  // the hit frame

        int framesAfterHit = 0;
        int lastProtected = -1;
        while (playState.invulnSeconds != 0 && framesAfterHit < 200) {
            lastProtected = playState.invulnSeconds;
            RunFrames(1, 0);
            ++framesAfterHit;
        }
        EXPECT_EQ(framesAfterHit, counterAtHit + 61) << "counter " << counterAtHit;
        EXPECT_EQ(lastProtected, 1);
        EXPECT_EQ(playState.hp, 4);
    }
}

struct EndCase {
    int hp;
    int timeLeft;
    int subSecondFrames;
    int screen;
};

const EndCase EndCases[] = {
    {0, 30, 10, GameOver}, {3, 1, 0, GameClear},
    {0, 1, 0, GameOver},  // the last hit and the last second together
    {1, 1, 5, Play},       {2, 0, 5, GameClear},
};

TEST_F(PlayFrameTest, GameEndsLostBeforeWonAndRestartsTheTitleMusic) {
    const std::vector<std::string> music = {"stop bgmBattle", "stop bgmBoss", "play bgmTitle loop"};
    for (const EndCase& c : EndCases) {
        RestartProgram();
        StartGame();
        RunFrames(1, 0);
        playState.hp = c.hp;
        playState.timeLeft = c.timeLeft;
        playState.subSecondFrames = c.subSecondFrames;
        playState.shakeOn = 1;
        const std::vector<std::string> lines = CaptureFrame(0);
        EXPECT_EQ(currentScreen, c.screen) << "hp " << c.hp << " time " << c.timeLeft;
        ASSERT_GE(lines.size(), 4u);
        const std::vector<std::string> tail(lines.end() - 3, lines.end());
        if (c.screen == Play) {
            EXPECT_NE(tail, music);
            EXPECT_EQ(playState.timeLeft, c.timeLeft);
            continue;
        }
        EXPECT_EQ(tail, music);
        EXPECT_EQ(lines[lines.size() - 4].substr(lines[lines.size() - 4].size() - 6), "734a00");
        EXPECT_EQ(playState.timeLeft, 120);
        EXPECT_FLOAT_EQ(playState.shakeOffset.x, 0.0f);
        EXPECT_FLOAT_EQ(playState.shakeOffset.y, 0.0f);
    }
}

}  // namespace
