// The pause menu: its rows and what each command does, then the same menu
// driven by keys through the window's event pump.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/menu.h"
#include "sdl_game_fixture.h"
#include "sdl_virtual_pad.h"

namespace {

using namespace sdlgame;

MenuOutcome Apply(Menu* menu, std::initializer_list<MenuCommand> commands,
                  PlayerSettings* settings) {
    MenuOutcome outcome = MenuStays;
    for (MenuCommand command : commands) {
        outcome = ApplyMenuCommand(menu, command, settings);
    }
    return outcome;
}

TEST(PauseMenu, RowsGoRoundAndEachChangesItsSetting) {
    PlayerSettings settings = DefaultPlayerSettings();
    Menu menu = OpenedMenu();
    EXPECT_EQ(menu.row, RowResume);
    EXPECT_EQ(Apply(&menu, {MenuUp}, &settings), MenuStays);
    EXPECT_EQ(menu.row, RowQuit) << "up from the top goes round to the bottom";
    EXPECT_EQ(Apply(&menu, {MenuDown}, &settings), MenuStays);
    EXPECT_EQ(menu.row, RowResume);

    // Music: down from 100 in steps of 10, never past 0 or 100.
    Apply(&menu, {MenuDown, MenuLeft, MenuLeft, MenuLeft}, &settings);
    EXPECT_EQ(settings.musicVolume, 70);
    Apply(&menu, {MenuRight, MenuRight, MenuRight, MenuRight}, &settings);
    EXPECT_EQ(settings.musicVolume, 100);
    Apply(&menu, {MenuDown}, &settings);
    for (int i = 0; i < 12; ++i) {
        Apply(&menu, {MenuLeft}, &settings);
    }
    EXPECT_EQ(settings.effectsVolume, 0);
    EXPECT_EQ(settings.musicVolume, 100);

    // Calm, fullscreen and language toggle by left, right and take alike.
    Apply(&menu, {MenuDown, MenuTake}, &settings);
    EXPECT_TRUE(settings.calm);
    Apply(&menu, {MenuRight}, &settings);
    EXPECT_FALSE(settings.calm);
    Apply(&menu, {MenuDown, MenuLeft}, &settings);
    EXPECT_TRUE(settings.fullscreen);
    Apply(&menu, {MenuDown, MenuRight}, &settings);
    EXPECT_EQ(settings.language, LanguageEnglish);
    Apply(&menu, {MenuTake}, &settings);
    EXPECT_EQ(settings.language, LanguageJapanese);

    EXPECT_EQ(Apply(&menu, {MenuBack}, &settings), MenuResumes);
    menu = OpenedMenu();
    EXPECT_EQ(Apply(&menu, {MenuTake}, &settings), MenuResumes);
    EXPECT_EQ(Apply(&menu, {MenuUp, MenuTake}, &settings), MenuQuits);
}

TEST(PauseMenu, AnActionTakesTheNextKeyOrButtonAndNoOtherActionKeepsIt) {
    PlayerSettings settings = DefaultPlayerSettings();
    Menu menu = OpenedMenu();
    menu.row = ActionRow(ActionJump);
    Apply(&menu, {MenuTake}, &settings);
    EXPECT_TRUE(menu.capturing);
    // While waiting, the commands do nothing and a pad button is not a key.
    Apply(&menu, {MenuDown, MenuTake}, &settings);
    CaptureBinding(&menu, true, SDL_CONTROLLER_BUTTON_X, &settings);
    EXPECT_TRUE(menu.capturing);
    EXPECT_EQ(menu.row, ActionRow(ActionJump));
    CaptureBinding(&menu, false, SDLK_LEFT, &settings);
    EXPECT_FALSE(menu.capturing);
    EXPECT_EQ(settings.keys[ActionJump].count, 1);
    EXPECT_EQ(settings.keys[ActionJump].codes[0], SDLK_LEFT);
    ASSERT_EQ(settings.keys[ActionLeft].count, 1) << "left keeps only its keypad key";
    EXPECT_EQ(settings.keys[ActionLeft].codes[0], SDLK_KP_4);

    // The pad's column, and back from waiting without a change.
    Apply(&menu, {MenuRight, MenuTake}, &settings);
    EXPECT_TRUE(menu.capturing);
    EXPECT_EQ(Apply(&menu, {MenuBack}, &settings), MenuStays);
    EXPECT_FALSE(menu.capturing);
    EXPECT_EQ(settings.pad[ActionJump].codes[0], SDL_CONTROLLER_BUTTON_A);
    Apply(&menu, {MenuTake}, &settings);
    CaptureBinding(&menu, true, SDL_CONTROLLER_BUTTON_Y, &settings);
    EXPECT_EQ(settings.pad[ActionJump].codes[0], SDL_CONTROLLER_BUTTON_Y);
    EXPECT_EQ(settings.pad[ActionAuto].count, 0) << "auto lost Y";

    // Everything back as it was.
    menu.row = RowDefaultKeys;
    Apply(&menu, {MenuTake}, &settings);
    const PlayerSettings defaults = DefaultPlayerSettings();
    for (int action = 0; action < ActionCount; ++action) {
        EXPECT_FALSE(BindingsDiffer(settings.keys[action], defaults.keys[action])) << action;
        EXPECT_FALSE(BindingsDiffer(settings.pad[action], defaults.pad[action])) << action;
    }
}

// Pause and jump keep a key whatever the player binds: the one left without
// takes the keys the rebound action had.
TEST(PauseMenu, PauseAndJumpAreNeverLeftWithoutAKey) {
    const struct Case {
        const char* name;
        PlayerAction action;
        SDL_Keycode key;
        PlayerAction loser;
        SDL_Keycode loserGets;
    } cases[] = {
        {"jump takes pause's P", ActionJump, SDLK_p, ActionPause, SDLK_z},
        {"pause takes jump's Z", ActionPause, SDLK_z, ActionJump, SDLK_p},
        {"slow takes pause's P", ActionSlow, SDLK_p, ActionPause, SDLK_x},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerSettings settings = DefaultPlayerSettings();
        Menu menu = OpenedMenu();
        menu.row = ActionRow(c.action);
        Apply(&menu, {MenuTake}, &settings);
        CaptureBinding(&menu, false, c.key, &settings);
        ASSERT_EQ(settings.keys[c.action].count, 1);
        EXPECT_EQ(settings.keys[c.action].codes[0], c.key);
        ASSERT_EQ(settings.keys[c.loser].count, 1);
        EXPECT_EQ(settings.keys[c.loser].codes[0], c.loserGets);
    }
    // An action with no key of its own gives none back: a free key is found.
    PlayerSettings settings = DefaultPlayerSettings();
    settings.keys[ActionAuto] = {0, {}};
    Menu menu = OpenedMenu();
    menu.row = ActionRow(ActionAuto);
    Apply(&menu, {MenuTake}, &settings);
    CaptureBinding(&menu, false, SDLK_p, &settings);
    ASSERT_EQ(settings.keys[ActionPause].count, 1);
    EXPECT_EQ(settings.keys[ActionPause].codes[0], SDLK_a) << "the first letter nothing holds";
}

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
    TapNamedKey(SDLK_DOWN, SDL_SCANCODE_DOWN, ActionRow(ActionJump));
    TapNamedKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
    TapNamedKey(SDLK_j, SDL_SCANCODE_J);
    TapNamedKey(SDLK_p, SDL_SCANCODE_P);
    ASSERT_EQ(HandleMessages(), 0);
    EXPECT_FALSE(GamePaused());
    ASSERT_EQ(CurrentSettings().keys[ActionJump].count, 1);
    EXPECT_EQ(CurrentSettings().keys[ActionJump].codes[0], SDLK_j);
    ASSERT_TRUE(RunFrame());
    RunGameFrames(2);

    TapKey(SDL_SCANCODE_Z);
    RunGameFrames(2);
    EXPECT_EQ(currentScreen, Title) << "Z still jumps";
    // J takes the menu's "resume"; that press is not the game's.
    TapNamedKey(SDLK_p, SDL_SCANCODE_P);
    TapNamedKey(SDLK_j, SDL_SCANCODE_J);
    ASSERT_EQ(HandleMessages(), 0);
    EXPECT_FALSE(GamePaused());
    ASSERT_TRUE(RunFrame());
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
        for (int row = 0; row < ActionRow(ActionJump); ++row) {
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

    ASSERT_TRUE(RunFrame());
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

}  // namespace
