// The game standing still: in the background (focus lost, minimised) and in
// the player's pause (P, the pad's Start). No frame runs, the generator and
// the clock wait, every sounding voice is paused; coming back goes on where
// the game stood, and an end requested meanwhile ends it without a burst of
// sound. A press made while the game stood still is not the game's.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "platform.h"
#include "platform/sdl/backend.h"
#include "sdl_game_fixture.h"
#include "sdl_virtual_pad.h"

namespace {

using namespace sdlgame;
using Clock = std::chrono::steady_clock;

constexpr auto Held = std::chrono::milliseconds(300);

enum class Way { FocusLost, Minimised, PauseKey, PadStart };

const char* NameOf(Way way) {
    switch (way) {
        case Way::FocusLost:
            return "FocusLost";
        case Way::Minimised:
            return "Minimised";
        case Way::PauseKey:
            return "PauseKey";
        case Way::PadStart:
            return "PadStart";
    }
    return "?";
}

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

// What moves from frame to frame while a game is played.
struct Moving {
    int screen;
    int timeLeft;
    int subSecondFrames;
    float x;
    float y;
    uint64_t draws;
};

Moving Now() {
    return {currentScreen,          playState.timeLeft,     playState.subSecondFrames,
            playState.player.pos.x, playState.player.pos.y, RandDrawCount()};
}

bool operator==(const Moving& a, const Moving& b) {
    return a.screen == b.screen && a.timeLeft == b.timeLeft &&
           a.subSecondFrames == b.subSecondFrames && a.x == b.x && a.y == b.y && a.draws == b.draws;
}

class StandstillTest : public ::testing::TestWithParam<Way> {
protected:
    void Start() {
        started = true;
        ASSERT_EQ(StartGameProgram(), "");
        if (GetParam() == Way::PadStart) {
            if (SDL_NumJoysticks() > 0) {
                GTEST_SKIP() << "a real pad is plugged in";
            }
            pad = PlugPad();
            plugged = true;
        }
        RunGameFrames(3);
        ASSERT_GE(Mix_Playing(-1), 1) << "the title music";
    }
    void StartInAGame() {
        Start();
        if (IsSkipped()) {
            return;
        }
        StartLevel(3);
        RunGameFrames(70);
        ASSERT_GE(Mix_Playing(-1), 1) << "the battle music";
    }
    void TearDown() override {
        if (plugged) {
            UnplugPad(pad);
        }
        if (started) {
            ShutdownPlatform();
        }
    }

    // The press that makes the game stand still.
    void StandStill() {
        switch (GetParam()) {
            case Way::FocusLost:
                PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
                break;
            case Way::Minimised:
                PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
                break;
            case Way::PauseKey:
                TapLabelledKey(SDLK_p, SDL_SCANCODE_P);
                break;
            case Way::PadStart:
                SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_START, 1);
                break;
        }
    }
    // Called from another thread while the game stands still.
    void ComeBack() {
        switch (GetParam()) {
            case Way::FocusLost:
                PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
                break;
            case Way::Minimised:
                PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
                break;
            case Way::PauseKey:
                TapLabelledKey(SDLK_p, SDL_SCANCODE_P);
                break;
            case Way::PadStart:
                SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_START, 0);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_START, 1);
                break;
        }
    }
    // The menu's last row ends the game from the pause (up from resume); in
    // the background only the close button can.
    void Quit() {
        if (GetParam() == Way::PauseKey) {
            TapLabelledKey(SDLK_UP, SDL_SCANCODE_UP);
            TapLabelledKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
        } else {
            PushQuit();
        }
    }

    // The message handling of one frame, standing still while another
    // thread waits, notes the sound and then does `then`. Returns what
    // HandleMessages answered.
    int StandStillUntil(std::function<void()> then) {
        StandStill();
        std::thread other([this, then] {
            std::this_thread::sleep_for(Held);
            pausedVoices = Mix_Paused(-1);
            soundingVoices = Mix_Playing(-1);
            then();
        });
        const Clock::time_point start = Clock::now();
        const int answer = HandleLoopMessages();
        waited = Clock::now() - start;
        other.join();
        if (GetParam() == Way::PadStart) {
            SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_START, 0);
        }
        return answer;
    }

    GameDirectory dir;
    PadInOffscreenWindow padEnvironment;
    bool started = false;
    bool plugged = false;
    VirtualPad pad = {};
    std::atomic<int> pausedVoices{-1};
    std::atomic<int> soundingVoices{-2};
    Clock::duration waited{};
};

TEST_P(StandstillTest, NothingMovesOrSoundsUntilTheGameComesBackAndGoesOn) {
    StartInAGame();
    if (IsSkipped()) {
        return;
    }
    const Moving before = Now();
    const int answer = StandStillUntil([this] { ComeBack(); });
    EXPECT_EQ(answer, 0);
    EXPECT_GE(waited, Held) << "the game went on while standing still";
    EXPECT_GE(pausedVoices, 1) << "the music went on while standing still";
    EXPECT_EQ(pausedVoices, soundingVoices) << "a sound went on while standing still";
    EXPECT_TRUE(Now() == before) << "something moved while standing still";
    EXPECT_EQ(Mix_Paused(-1), 0);

    // The pause's key is not part of the game's input, and play goes on: a
    // second of the game's clock is 61 frames.
    ASSERT_TRUE(WindowFrame());
    EXPECT_EQ(padBits, 0u);
    RunGameFrames(60);
    EXPECT_EQ(playState.timeLeft, before.timeLeft - 1);
    EXPECT_EQ(playState.subSecondFrames, before.subSecondFrames);
    EXPECT_GE(Mix_Playing(-1), 1);
    EXPECT_EQ(Mix_Paused(-1), 0);
}

// The end is for good, also for the rest of the process: the case runs in a
// child process of its own.
TEST_P(StandstillTest, AnEndRequestedWhileStandingStillEndsItWithTheSoundStillPaused) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            StartInAGame();
            const Moving before = Now();
            const int answer = StandStillUntil([this] { Quit(); });
            const int pausedAfter = Mix_Paused(-1);
            const int answerAfter = HandleMessages();
            std::fprintf(stderr, "answers %d then %d; paused voices %d, then %d\n", answer,
                         answerAfter, pausedVoices.load(), pausedAfter);
            const bool right = answer == -1 && answerAfter == -1 && Now() == before &&
                               pausedVoices >= 1 && pausedVoices == soundingVoices &&
                               pausedAfter == pausedVoices;
            std::_Exit(right ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// On the title each of these keys does something at once: Z starts a game,
// the arrows change the level and the corridor display, A shows AUTO, X is
// in the word. Tapped while the game stands still, none of them reaches it.
class SwallowTest : public StandstillTest {};

TEST_P(SwallowTest, APressMadeWhileStandingStillIsSwallowed) {
    Start();
    if (IsSkipped()) {
        return;
    }
    const SDL_Scancode keys[] = {SDL_SCANCODE_Z,    SDL_SCANCODE_X,     SDL_SCANCODE_A,
                                 SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP,
                                 SDL_SCANCODE_DOWN};
    for (SDL_Scancode key : keys) {
        SCOPED_TRACE(SDL_GetScancodeName(key));
        const Options optionsBefore = options;
        const int answer = StandStillUntil([this, key] {
            TapKey(key);
            ComeBack();
        });
        ASSERT_EQ(answer, 0);
        RunGameFrames(2);
        EXPECT_EQ(padBits, 0u);
        EXPECT_EQ(currentScreen, Title);
        EXPECT_EQ(options.level, optionsBefore.level);
        EXPECT_EQ(options.corridorDisplay, optionsBefore.corridorDisplay);
    }
}

// A pad button pressed during the pause and still held when it ends stays
// out of the word until it is let go and pressed again.
// (A pad's held state is the one a test can set; Y, which the pause menu
// leaves alone, where A would take the menu's row.)
class HeldOnTest : public StandstillTest {};

TEST_P(HeldOnTest, AButtonHeldOnFromThePauseCountsOnlyWhenPressedAgain) {
    Start();
    if (IsSkipped()) {
        return;
    }
    const int answer = StandStillUntil([this] {
        SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_Y, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ComeBack();
    });
    ASSERT_EQ(answer, 0);
    RunGameFrames(3);
    EXPECT_EQ(padBits, 0u);
    EXPECT_EQ(currentScreen, Title);
    SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_Y, 0);
    RunGameFrame();
    SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_Y, 1);
    RunGameFrame();
    EXPECT_EQ(padBits, static_cast<uint32_t>(BitAuto));
    SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_Y, 0);
}

std::string NameOfParam(const ::testing::TestParamInfo<Way>& info) {
    return NameOf(info.param);
}

INSTANTIATE_TEST_SUITE_P(Ways, StandstillTest,
                         ::testing::Values(Way::FocusLost, Way::Minimised, Way::PauseKey,
                                           Way::PadStart),
                         NameOfParam);
// Minimised is the same standstill as focus lost.
INSTANTIATE_TEST_SUITE_P(Ways, SwallowTest,
                         ::testing::Values(Way::FocusLost, Way::PauseKey, Way::PadStart),
                         NameOfParam);
INSTANTIATE_TEST_SUITE_P(Ways, HeldOnTest, ::testing::Values(Way::PadStart), NameOfParam);

}  // namespace
