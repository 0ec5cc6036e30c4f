// The front end's key and pad button names, which it keeps without SDL,
// against SDL's own.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "front/key_names.h"

namespace {

TEST(KeyNamesAgainstSdl, EveryKeyNamedIsNamedAsSdlNamesItAndReadsBack) {
    int named = 0;
    for (int32_t code = 1; code < 0x300; ++code) {
        char name[KeyNameBytes];
        // A letter's key is its small letter.
        const bool capital = code >= 'A' && code <= 'Z';
        // SDL names 'a' (97) "A" and reads "A" back as 97, so code 65 could not make the round
        // trip. Codes that KeyName turns down are passed over, not failed.
        if (!capital && KeyName(code, name)) {
            ++named;
            EXPECT_EQ(std::string(SDL_GetKeyName(code)), name) << code;
            EXPECT_EQ(SDL_GetKeyFromName(name), code) << name;
            EXPECT_EQ(KeyFromName(name), code) << name;
        }
    }
    // Keys that type no character have their scancode with bit 30 set as their code, far above the
    // first loop's range: F11, scancode 68, is 0x40000044.
    for (int scancode = 1; scancode < SDL_NUM_SCANCODES; ++scancode) {
        const int32_t code = SDL_SCANCODE_TO_KEYCODE(scancode);
        char name[KeyNameBytes];
        if (KeyName(code, name)) {
            ++named;
            EXPECT_EQ(std::string(SDL_GetKeyName(code)), name) << scancode;
            EXPECT_EQ(SDL_GetKeyFromName(name), code) << name;
            EXPECT_EQ(KeyFromName(name), code) << name;
        }
    }
    // Both loops check just the keys KeyName accepts, so one that accepted none would pass without
    // this count.
    EXPECT_GT(named, 150);
    // The keys the front end looks for, by SDL's numbers.
    EXPECT_EQ(KeyEscape, SDLK_ESCAPE);
    EXPECT_EQ(KeyReturn, SDLK_RETURN);
    EXPECT_EQ(KeyF11, SDLK_F11);
    EXPECT_EQ(KeyLeft, SDLK_LEFT);
    EXPECT_EQ(KeyUp, SDLK_UP);
    EXPECT_EQ(KeyKeypadEnter, SDLK_KP_ENTER);
    EXPECT_EQ(KeyKeypad8, SDLK_KP_8);
}

TEST(KeyNamesAgainstSdl, PadButtonsAreSdlsButtons) {
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        // A null name has to end the test here, since the string comparison below would read
        // through it.
        ASSERT_NE(PadButtonName(button), nullptr) << button;
        EXPECT_EQ(std::string(SDL_GameControllerGetStringForButton(
                      static_cast<SDL_GameControllerButton>(button))),
                  PadButtonName(button));
        EXPECT_EQ(PadButtonFromName(PadButtonName(button)), button);
    }
    // The loop stops at SDL's count, so surplus buttons on the front end's side would show up only
    // here.
    EXPECT_EQ(PadButtonCount, SDL_CONTROLLER_BUTTON_MAX);
    EXPECT_EQ(PadStart, SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(PadDpadRight, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
}

}  // namespace
