#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"

namespace {

using ResultsTest = GameTest;

const std::string Ground = "box 0 500 800 600 734a00";
const std::string SquareOnGround = "box 375 450 425 500 000000";

struct Ending {
    int hp;
    int timeLeft;  // staged so that this frame's tick ends the game or not
    int screen;
    int firstCryFrame;  // 120 - frame + 1 <= 60 or <= 20
    std::string cry;    // 50 or 70 left of the square, 50 above it
    std::string banner;
};

const Ending Endings[] = {
    {0, 30, GameOver, 61, "text large 325 400 ffffff ぐはっ", "text huge 80 100 ffffff GAMEOVER"},
    {5, 1, GameClear, 101, "text large 305 400 ffffff やったー",
     "text huge 30 100 ffffff GAMECLEAR"},
};

// Runs the second frame of a game with the ending staged; returns its log.
std::vector<std::string> EndGameOnSecondFrame(int hp, int timeLeft) {
    StartGame();
    RunFrames(1, 0);
    playState.hp = hp;
    playState.timeLeft = timeLeft;
    playState.subSecondFrames = 0;
    playState.shakeOn = 1;
    return CaptureFrame(0);
}

TEST_F(ResultsTest, ExclamationThenBannerThenBackToTheTitle) {
    for (const Ending& e : Endings) {
        RestartProgram();
        const std::vector<std::string> last = EndGameOnSecondFrame(e.hp, e.timeLeft);
        ASSERT_EQ(currentScreen, e.screen);
        ASSERT_GE(last.size(), 3u);
        EXPECT_EQ(
            std::vector<std::string>(last.end() - 3, last.end()),
            (std::vector<std::string>{"stop bgmBattle", "stop bgmBoss", "play bgmTitle loop"}));

        for (int frame = 1; frame <= 121; ++frame) {
            const std::vector<std::string> lines = CaptureFrame(0);
            // The shake of the last play frame is gone: the sky is at rest.
            const std::vector<std::string> scene = {"clear", "box 0 0 800 600 6bc6ff", Ground,
                                                    SquareOnGround};
            ASSERT_GE(lines.size(), scene.size());
            EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + scene.size()), scene)
                << "frame " << frame;
            EXPECT_EQ(HasLine(lines, e.cry), frame >= e.firstCryFrame) << "frame " << frame;
            EXPECT_EQ(HasLine(lines, e.banner), frame >= 121) << "frame " << frame;
            EXPECT_EQ(lines.size(), scene.size() + (frame >= e.firstCryFrame) + (frame >= 121))
                << "frame " << frame;
            EXPECT_EQ(playState.timeLeft, 120 - frame);
            ASSERT_EQ(currentScreen, e.screen);
        }

        // Still counting below zero while the screen stays.
        RunFrames(3, 0);
        EXPECT_EQ(playState.timeLeft, -4);
        const std::vector<std::string> leaving = CaptureFrame(BitConfirm);
        EXPECT_EQ(currentScreen, Title);
        EXPECT_TRUE(HasLine(leaving, e.banner));
        // The title music already runs; returning does not reset the game.
        for (const std::string& line : leaving) {
            EXPECT_NE(line.rfind("play ", 0), 0u) << line;
            EXPECT_NE(line.rfind("stop ", 0), 0u) << line;
        }
        EXPECT_EQ(playState.hp, e.hp);
        RunFrames(1, 0);
        EXPECT_EQ(currentScreen, Title);
    }
}

TEST_F(ResultsTest, ConfirmLeavesBeforeTheBanner) {
    EndGameOnSecondFrame(0, 30);
    RunFrames(1, 0);
    RunFrames(1, BitConfirm);
    EXPECT_EQ(currentScreen, Title);
    EXPECT_EQ(playState.timeLeft, 118);
}

TEST_F(ResultsTest, PlayerInTheAirStaysInTheAir) {
    StartGame();
    RunFrames(1, 0);
    RunFrames(1, BitConfirm);
    RunFrames(9, 0);
    // Lost on the 11th frame of the jump, after it moved to 450 - 385 + 110.
    playState.hp = 0;
    RunFrames(1, 0);
    ASSERT_EQ(currentScreen, GameOver);
    ASSERT_FLOAT_EQ(playState.player.pos.y, 175.0f);

    std::vector<std::string> lines;
    for (int frame = 1; frame <= 61; ++frame) {
        lines = CaptureFrame(frame % 2 == 0 ? BitDown : 0u);
        ASSERT_TRUE(HasLine(lines, "box 375 175 425 225 000000")) << "frame " << frame;
    }
    EXPECT_TRUE(HasLine(lines, "text large 325 125 ffffff ぐはっ"));
    EXPECT_FLOAT_EQ(playState.player.pos.y, 175.0f);
}

}  // namespace
