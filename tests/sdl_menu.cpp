// The pause menu driven by keys and the pad through the window's event pump.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "front/front.h"
#include "front/layout.h"
#include "front/menu.h"
#include "platform.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/front_link.h"
#include "sdl_game_fixture.h"
#include "sdl_virtual_pad.h"

namespace {

using namespace sdlgame;

void TapNamedKey(SDL_Keycode label, SDL_Scancode key, int times = 1) {
    for (int i = 0; i < times; ++i) {
        TapLabelledKey(label, key);
    }
}

// P, then down to jump's row, Enter, J, and P again, all read in one pass of
// the event pump: the game's jump is now J.
TEST(PauseMenuInTheWindow, KeysRebindJumpAndTheGameGoesOnWithIt) {
    GameDirectory dir;
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    ASSERT_EQ(StartGameProgram(), "");
    RunGameFrames(2);
    TapNamedKey(SDLK_p, SDL_SCANCODE_P);
    TapNamedKey(SDLK_DOWN, SDL_SCANCODE_DOWN, ActionMenuRow(ActionJump));
    TapNamedKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
    TapNamedKey(SDLK_j, SDL_SCANCODE_J);
    TapNamedKey(SDLK_p, SDL_SCANCODE_P);
    ASSERT_EQ(HandleMessages(), 0);
    EXPECT_FALSE(GamePaused());
    ASSERT_EQ(CurrentSettings().keys[ActionJump].count, 1);
    EXPECT_EQ(CurrentSettings().keys[ActionJump].codes[0], SDLK_j);
    ASSERT_TRUE(WindowFrame());
    RunGameFrames(2);

    TapKey(SDL_SCANCODE_Z);
    RunGameFrames(2);
    EXPECT_EQ(currentScreen, Title) << "Z still jumps";
    // J takes the menu's "resume"; that press is not the game's.
    TapNamedKey(SDLK_p, SDL_SCANCODE_P);
    TapNamedKey(SDLK_j, SDL_SCANCODE_J);
    ASSERT_EQ(HandleMessages(), 0);
    EXPECT_FALSE(GamePaused());
    ASSERT_TRUE(WindowFrame());
    RunGameFrames(2);
    EXPECT_EQ(currentScreen, Title) << "the J that left the menu started a game";
    TapKey(SDL_SCANCODE_J);
    RunGameFrame();
    EXPECT_EQ(currentScreen, Play) << "J does not start a game";

    // Up from resume is quit.
    TapNamedKey(SDLK_p, SDL_SCANCODE_P);
    TapNamedKey(SDLK_UP, SDL_SCANCODE_UP);
    TapNamedKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
    EXPECT_EQ(HandleMessages(), -1);
    ShutdownPlatform();
    ChangeSettings(DefaultPlayerSettings());
}

// The same with the pad alone: Start, the pad's arrows down to jump's row
// and right to its pad column, A, then X, and Start again.
TEST(PauseMenuInTheWindow, ThePadRebindsJumpThroughTheMenu) {
    GameDirectory dir;
    PadInOffscreenWindow padEnvironment;
    ASSERT_EQ(StartGameProgram(), "");
    if (SDL_NumJoysticks() > 0) {
        ShutdownPlatform();
        GTEST_SKIP() << "a real pad is plugged in";
    }
    VirtualPad pad = PlugPad();
    RunGameFrames(3);
    std::atomic<bool> done{false};
    std::thread player([&pad, &done] {
        const auto tap = [&pad](SDL_GameControllerButton button) {
            SDL_JoystickSetVirtualButton(pad.handle, button, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            SDL_JoystickSetVirtualButton(pad.handle, button, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        };
        tap(SDL_CONTROLLER_BUTTON_START);
        for (int row = 0; row < ActionMenuRow(ActionJump); ++row) {
            tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        }
        tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        tap(SDL_CONTROLLER_BUTTON_A);
        tap(SDL_CONTROLLER_BUTTON_X);
        tap(SDL_CONTROLLER_BUTTON_START);
        // A menu that kept the game paused would hold the main thread for
        // ever: a close request ends the wait, and the test fails.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (GamePaused()) {
            SDL_Event quit = {};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        done = true;
    });
    int answer = 0;
    while (!done && answer == 0) {
        answer = HandleMessages();
        SDL_Delay(5);
    }
    player.join();
    ASSERT_EQ(answer, 0) << "the menu did not let the game go on";
    ASSERT_EQ(HandleMessages(), 0);
    EXPECT_FALSE(GamePaused());
    const PlayerSettings& settings = CurrentSettings();
    ASSERT_EQ(settings.pad[ActionJump].count, 1);
    EXPECT_EQ(settings.pad[ActionJump].codes[0], SDL_CONTROLLER_BUTTON_X);
    EXPECT_EQ(settings.keys[ActionJump].codes[0], SDLK_z) << "the keys stay";
    EXPECT_EQ(settings.pad[ActionSlow].codes[0], SDL_CONTROLLER_BUTTON_B) << "slow stays";

    ASSERT_TRUE(WindowFrame());
    RunGameFrames(2);
    EXPECT_EQ(currentScreen, Title);
    SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_X, 1);
    RunGameFrame();
    SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_X, 0);
    EXPECT_EQ(currentScreen, Play) << "X does not start a game";
    UnplugPad(pad);
    ShutdownPlatform();
    ChangeSettings(DefaultPlayerSettings());
}

void Click(int x, int y) {
    SDL_Event event = {};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = SDL_PRESSED;
    event.button.x = x;
    event.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// In the 800 x 600 window the picture is shown 1:1: a click on calm's row
// chooses it, a second takes it, a click on the black beside the menu goes
// back to the game.
TEST(PauseMenuInTheWindow, ClicksChooseAndTakeARow) {
    GameDirectory dir;
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    ASSERT_EQ(StartGameProgram(), "");
    RunGameFrames(2);
    const int calmRow = SettingMenuRow("calm");
    TapNamedKey(SDLK_p, SDL_SCANCODE_P);
    Click(layout::LabelX, MenuRowY(calmRow) + 5);
    Click(layout::LabelX, MenuRowY(calmRow) + 5);
    ASSERT_EQ(HandleMessages(), 0);
    EXPECT_TRUE(GamePaused());
    EXPECT_TRUE(CalmPictures());
    Click(20, 300);
    ASSERT_EQ(HandleMessages(), 0);
    EXPECT_FALSE(GamePaused());
    ShutdownPlatform();
    ChangeSettings(DefaultPlayerSettings());
}

}  // namespace
