// The input word from the pad's stick and buttons and from the keyboard.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "platform/sdl/input_mapping.h"

namespace {

const PlayerSettings Defaults = DefaultPlayerSettings();

int NoLabels(int32_t) {
    return SDL_SCANCODE_UNKNOWN;
}

// Keyboard layouts by the scancodes of the labels they move.
int GermanLabels(int32_t keycode) {
    return keycode == SDLK_z ? SDL_SCANCODE_Y : keycode == SDLK_y ? SDL_SCANCODE_Z : 0;
}
int FrenchLabels(int32_t keycode) {
    switch (keycode) {
        case SDLK_z:
            return SDL_SCANCODE_W;
        case SDLK_w:
            return SDL_SCANCODE_Z;
        case SDLK_a:
            return SDL_SCANCODE_Q;
        case SDLK_q:
            return SDL_SCANCODE_A;
        default:
            return 0;
    }
}

PadState Stick(int x, int y) {
    return {x, y, 0};
}

PadState Buttons(std::initializer_list<SDL_GameControllerButton> held) {
    PadState pad = {0, 0, 0};
    for (SDL_GameControllerButton button : held) {
        pad.buttons |= 1u << button;
    }
    return pad;
}

TEST(PadBitsTest, StickDirectionsCountBeyond35PercentOfTravelPerAxis) {
    // 35 % of 32767 is 11468.45: 11468 is still inside, 11469 outside.
    struct Case {
        int x;
        int y;
        uint32_t bits;
    };
    const Case cases[] = {
        {0, 0, 0},
        {11468, 0, 0},
        {11469, 0, 0x4},
        {-11468, 0, 0},
        {-11469, 0, 0x2},
        {-32768, 0, 0x2},
        {32767, 0, 0x4},
        {0, 11469, 0x1},
        {0, -11469, 0x8},
        {0, -32768, 0x8},
        {0, 11468, 0},
        {20000, 20000, 0x4 | 0x1},
        {-20000, -20000, 0x2 | 0x8},
        {-20000, 5000, 0x2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PadBitsFromState(Stick(c.x, c.y), Defaults.pad), c.bits)
            << "stick at " << c.x << "," << c.y;
    }
}

TEST(PadBitsTest, ButtonsAAndBAndYAreConfirmSlowAndAutoUnlessRebound) {
    EXPECT_EQ(PadBitsFromState(Buttons({SDL_CONTROLLER_BUTTON_A}), Defaults.pad), 0x10u);
    EXPECT_EQ(PadBitsFromState(Buttons({SDL_CONTROLLER_BUTTON_B}), Defaults.pad), 0x20u);
    EXPECT_EQ(PadBitsFromState(Buttons({SDL_CONTROLLER_BUTTON_Y}), Defaults.pad), 0x80u);
    // Start and the pad's arrows are not the game's by default.
    EXPECT_EQ(PadBitsFromState(Buttons({SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_X,
                                        SDL_CONTROLLER_BUTTON_DPAD_LEFT}),
                               Defaults.pad),
              0u);
    PadState all =
        Buttons({SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_Y});
    all.leftX = -32768;
    all.leftY = 32767;
    EXPECT_EQ(PadBitsFromState(all, Defaults.pad), 0x2u | 0x1u | 0x10u | 0x20u | 0x80u);

    // Jump on X, and the pad's left arrow walking: A no longer jumps.
    PlayerSettings rebound = Defaults;
    BindAlone(rebound.pad, ActionJump, SDL_CONTROLLER_BUTTON_X);
    BindAlone(rebound.pad, ActionLeft, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(PadBitsFromState(Buttons({SDL_CONTROLLER_BUTTON_X}), rebound.pad), 0x10u);
    EXPECT_EQ(PadBitsFromState(Buttons({SDL_CONTROLLER_BUTTON_A}), rebound.pad), 0u);
    EXPECT_EQ(PadBitsFromState(Buttons({SDL_CONTROLLER_BUTTON_DPAD_LEFT}), rebound.pad), 0x2u);
    // The stick walks whatever the buttons.
    EXPECT_EQ(PadBitsFromState(Stick(32767, 0), rebound.pad), 0x4u);
}

TEST(PadBitsTest, KeysByPositionSetTheirBits) {
    struct Case {
        SDL_Scancode key;
        uint32_t bits;
    };
    const Case cases[] = {
        {SDL_SCANCODE_DOWN, 0x1},
        {SDL_SCANCODE_KP_2, 0x1},
        {SDL_SCANCODE_LEFT, 0x2},
        {SDL_SCANCODE_KP_4, 0x2},
        {SDL_SCANCODE_RIGHT, 0x4},
        {SDL_SCANCODE_KP_6, 0x4},
        {SDL_SCANCODE_UP, 0x8},
        {SDL_SCANCODE_KP_8, 0x8},
        {SDL_SCANCODE_Z, 0x10},
        {SDL_SCANCODE_X, 0x20},
        {SDL_SCANCODE_A, 0x80},
        // Keys the game does not use.
        {SDL_SCANCODE_ESCAPE, 0},
        {SDL_SCANCODE_SPACE, 0},
        {SDL_SCANCODE_C, 0},
        {SDL_SCANCODE_S, 0},
        {SDL_SCANCODE_KP_5, 0},
        {SDL_SCANCODE_RETURN, 0},
        // Pause and mute are the window's, not the game's.
        {SDL_SCANCODE_P, 0},
        {SDL_SCANCODE_M, 0},
    };
    const KeyPlaces places = FindKeyPlaces(Defaults.keys, NoLabels);
    for (const Case& c : cases) {
        uint8_t keys[SDL_NUM_SCANCODES] = {};
        keys[c.key] = 1;
        EXPECT_EQ(KeyboardBits(keys, places), c.bits) << "scancode " << static_cast<int>(c.key);
    }
    uint8_t keys[SDL_NUM_SCANCODES] = {};
    EXPECT_EQ(KeyboardBits(keys, places), 0u);
    keys[SDL_SCANCODE_LEFT] = keys[SDL_SCANCODE_KP_6] = keys[SDL_SCANCODE_Z] = 1;
    EXPECT_EQ(KeyboardBits(keys, places), 0x2u | 0x4u | 0x10u);
}

TEST(PadBitsTest, AReboundKeyTakesTheActionAndTheOldKeyLetsItGo) {
    PlayerSettings rebound = Defaults;
    BindAlone(rebound.keys, ActionJump, SDLK_j);
    BindAlone(rebound.keys, ActionSlow, SDLK_LEFT);  // taken from left
    const KeyPlaces places = FindKeyPlaces(rebound.keys, NoLabels);
    struct Case {
        SDL_Scancode key;
        uint32_t bits;
    };
    const Case cases[] = {{SDL_SCANCODE_J, 0x10},
                          {SDL_SCANCODE_Z, 0},
                          {SDL_SCANCODE_LEFT, 0x20},
                          {SDL_SCANCODE_KP_4, 0x2}};
    for (const Case& c : cases) {
        uint8_t keys[SDL_NUM_SCANCODES] = {};
        keys[c.key] = 1;
        EXPECT_EQ(KeyboardBits(keys, places), c.bits) << "scancode " << static_cast<int>(c.key);
    }
}

// The letters by label: on a German layout the key labelled Z is where Y is
// in the key table, on a French one Z is where W is and A where Q is; on the
// table's own layout the labels change nothing.
TEST(PadBitsTest, TheGameLettersCountByTheirLabelToo) {
    struct Case {
        int (*labels)(int32_t);
        SDL_Scancode key;
        uint32_t bits;
    };
    // Z's own place always jumps; the key labelled Z does too.
    const Case cases[] = {
        {NoLabels, SDL_SCANCODE_Z, 0x10},     {NoLabels, SDL_SCANCODE_Y, 0},
        {GermanLabels, SDL_SCANCODE_Y, 0x10}, {GermanLabels, SDL_SCANCODE_Z, 0x10},
        {GermanLabels, SDL_SCANCODE_X, 0x20}, {FrenchLabels, SDL_SCANCODE_W, 0x10},
        {FrenchLabels, SDL_SCANCODE_Q, 0x80}, {FrenchLabels, SDL_SCANCODE_A, 0x80},
        {FrenchLabels, SDL_SCANCODE_S, 0},
    };
    for (const Case& c : cases) {
        uint8_t keys[SDL_NUM_SCANCODES] = {};
        keys[c.key] = 1;
        EXPECT_EQ(KeyboardBits(keys, FindKeyPlaces(Defaults.keys, c.labels)), c.bits)
            << "scancode " << static_cast<int>(c.key);
    }
}

}  // namespace
