// The game's sound while its window is in the background: paused with the
// game, and sounding again once the window is back in front; a close request
// from the background ends the game without a burst of sound.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform.h"
#include "platform/sdl/backend.h"
#include "sdl_game_fixture.h"

namespace {

using namespace sdlgame;
using Clock = std::chrono::steady_clock;

constexpr auto Away = std::chrono::milliseconds(300);

void PushWindowEvent(Uint8 what) {
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushQuit() {
    SDL_Event event = {};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

class BackgroundSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(StartGameProgram(), "");
        RunGameFrames(3);
        ASSERT_EQ(Mix_Playing(-1), 1) << "the title music";
        ASSERT_EQ(Mix_Paused(-1), 0);
    }
    void TearDown() override { ShutdownPlatform(); }

    // Sends the window to the background, and from another thread, while the
    // game waits there, notes how many voices are paused and then sends
    // `comeBack`. Returns what HandleMessages answered.
    int AwayAndBack(void (*comeBack)()) {
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        std::thread other([this, comeBack] {
            std::this_thread::sleep_for(Away);
            pausedWhileAway = Mix_Paused(-1);
            comeBack();
        });
        const Clock::time_point start = Clock::now();
        const int answer = HandleMessages();
        waited = Clock::now() - start;
        other.join();
        return answer;
    }

    GameDirectory dir;
    ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    std::atomic<int> pausedWhileAway{-1};
    Clock::duration waited{};
};

TEST_F(BackgroundSoundTest, MusicPausesInTheBackgroundAndPlaysOnInFront) {
    const int answer = AwayAndBack([] { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); });
    EXPECT_EQ(answer, 0);
    EXPECT_GE(waited, Away) << "the game went on in the background";
    EXPECT_EQ(pausedWhileAway, 1);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(Mix_Playing(-1), 1);

    // A game started afterwards has its own music, unpaused.
    StartLevel(1);
    RunGameFrames(3);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(Mix_Playing(-1), 1) << "the battle music alone";
}

// The end is for good, also for the rest of the process: the case runs in a
// child process of its own.
TEST_F(BackgroundSoundTest, AnEndRequestedFromTheBackgroundLeavesTheSoundPaused) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            StartLevel(1);
            const int answer = AwayAndBack(PushQuit);
            const int pausedAfter = Mix_Paused(-1);
            const int answerAfter = HandleMessages();
            std::fprintf(stderr, "answers %d then %d; paused voices %d away, %d after\n", answer,
                         answerAfter, pausedWhileAway.load(), pausedAfter);
            const bool right =
                answer == -1 && answerAfter == -1 && pausedWhileAway == 1 && pausedAfter == 1;
            std::_Exit(right ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
