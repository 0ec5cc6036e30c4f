// The player's pause: P or the pad's Start stops the game where it stands,
// as the background does (no frame runs, the generator and the clock stand
// still, the sound is paused), and the same key goes on. The key is not part
// of the game's input; Escape ends the game from the pause.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

#include "platform.h"
#include "platform/sdl/backend.h"
#include "sdl_game_fixture.h"
#include "sdl_virtual_pad.h"

namespace {

using namespace sdlgame;
using Clock = std::chrono::steady_clock;

constexpr auto Held = std::chrono::milliseconds(300);

// What moves from frame to frame while a game is played.
struct Moving {
    int timeLeft;
    int subSecondFrames;
    float x;
    float y;
    uint64_t draws;
};

Moving Now() {
    return {playState.timeLeft, playState.subSecondFrames, playState.player.pos.x,
            playState.player.pos.y, RandDrawCount()};
}

bool operator==(const Moving& a, const Moving& b) {
    return a.timeLeft == b.timeLeft && a.subSecondFrames == b.subSecondFrames && a.x == b.x &&
           a.y == b.y && a.draws == b.draws;
}

class PauseTest : public ::testing::Test {
protected:
    void Start() {
        started = true;
        ASSERT_EQ(StartGameProgram(), "");
        StartLevel(3);
        RunGameFrames(70);
        ASSERT_GE(Mix_Playing(-1), 1) << "the battle music";
    }
    void TearDown() override {
        if (started) {
            ShutdownPlatform();
        }
    }

    // The message handling of one frame, while another thread waits and then
    // does `leave`. Returns what HandleMessages answered.
    int HandleMessagesUntil(std::function<void()> leave) {
        std::thread other([this, leave] {
            std::this_thread::sleep_for(Held);
            pausedVoices = Mix_Paused(-1);
            soundingVoices = Mix_Playing(-1);
            leave();
        });
        const Clock::time_point start = Clock::now();
        const int answer = HandleMessages();
        waited = Clock::now() - start;
        other.join();
        return answer;
    }

    GameDirectory dir;
    ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    bool started = false;
    // While paused: every voice that sounds (the music, maybe effects) is
    // paused.
    std::atomic<int> pausedVoices{-1};
    std::atomic<int> soundingVoices{-2};
    Clock::duration waited{};
};

TEST_F(PauseTest, PStopsTheGameAndItsSoundAndPAgainGoesOn) {
    Start();
    const Moving before = Now();
    TapLabelledKey(SDLK_p, SDL_SCANCODE_P);
    const int answer = HandleMessagesUntil([] { TapLabelledKey(SDLK_p, SDL_SCANCODE_P); });
    EXPECT_EQ(answer, 0);
    EXPECT_GE(waited, Held) << "the game went on while paused";
    EXPECT_GE(pausedVoices, 1) << "the music went on while paused";
    EXPECT_EQ(pausedVoices, soundingVoices) << "a sound went on while paused";
    EXPECT_TRUE(Now() == before) << "something moved while paused";
    EXPECT_EQ(Mix_Paused(-1), 0);

    // The key is not part of the game's input, and play goes on: a second
    // of the game's clock is 61 frames.
    ASSERT_TRUE(RunFrame());
    EXPECT_EQ(padBits, 0u);
    RunGameFrames(60);
    EXPECT_EQ(playState.timeLeft, before.timeLeft - 1);
    EXPECT_EQ(playState.subSecondFrames, before.subSecondFrames);
    EXPECT_GE(Mix_Playing(-1), 1);
}

TEST_F(PauseTest, ThePadsStartButtonPausesAndResumes) {
    // The offscreen window never has the keyboard focus, without which SDL
    // drops pad input as meant for another program.
    ScopedEnv background("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
    Start();
    if (SDL_NumJoysticks() > 0) {
        GTEST_SKIP() << "a real pad is plugged in";
    }
    VirtualPad pad = PlugPad();
    RunGameFrames(2);
    const Moving before = Now();
    SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_START, 1);
    const int answer = HandleMessagesUntil([&pad] {
        SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_START, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_START, 1);
    });
    EXPECT_EQ(answer, 0);
    EXPECT_GE(waited, Held) << "the game went on while paused";
    EXPECT_GE(pausedVoices, 1);
    EXPECT_EQ(pausedVoices, soundingVoices) << "a sound went on while paused";
    EXPECT_TRUE(Now() == before) << "something moved while paused";
    SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_START, 0);
    ASSERT_TRUE(RunFrame());
    EXPECT_EQ(padBits, 0u) << "Start is not part of the game's input";
    UnplugPad(pad);
}

// The end is for good, also for the rest of the process: the case runs in a
// child process of its own.
TEST_F(PauseTest, EscapeEndsTheGameFromThePause) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Start();
            const Moving before = Now();
            TapLabelledKey(SDLK_p, SDL_SCANCODE_P);
            const int answer =
                HandleMessagesUntil([] { TapLabelledKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); });
            const bool right = answer == -1 && Now() == before && pausedVoices >= 1 &&
                               pausedVoices == soundingVoices &&
                               Mix_Paused(-1) == pausedVoices.load() && HandleMessages() == -1;
            std::fprintf(stderr, "answer %d, paused voices %d\n", answer, pausedVoices.load());
            std::_Exit(right ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
