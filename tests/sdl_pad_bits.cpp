// The input word from the pad's stick and buttons and from the keyboard.
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/sdl/input_mapping.h"

namespace {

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
        const PadState pad = {c.x, c.y, false, false, false};
        EXPECT_EQ(PadBitsFromState(pad), c.bits) << "stick at " << c.x << "," << c.y;
    }
}

TEST(PadBitsTest, ButtonsAAndBAndYAreConfirmSlowAndAuto) {
    EXPECT_EQ(PadBitsFromState({0, 0, true, false, false}), 0x10u);
    EXPECT_EQ(PadBitsFromState({0, 0, false, true, false}), 0x20u);
    EXPECT_EQ(PadBitsFromState({0, 0, false, false, true}), 0x80u);
    EXPECT_EQ(PadBitsFromState({-32768, 32767, true, true, true}),
              0x2u | 0x1u | 0x10u | 0x20u | 0x80u);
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
    };
    for (const Case& c : cases) {
        uint8_t keys[SDL_NUM_SCANCODES] = {};
        keys[c.key] = 1;
        EXPECT_EQ(KeyboardBits(keys), c.bits) << "scancode " << static_cast<int>(c.key);
    }
    uint8_t keys[SDL_NUM_SCANCODES] = {};
    EXPECT_EQ(KeyboardBits(keys), 0u);
    keys[SDL_SCANCODE_LEFT] = keys[SDL_SCANCODE_KP_6] = keys[SDL_SCANCODE_Z] = 1;
    EXPECT_EQ(KeyboardBits(keys), 0x2u | 0x4u | 0x10u);
}

// The letters by label: on a German layout the key labelled Z is where Y is
// in the key table, on a French one Z is where W is and A where Q is; on the
// table's own layout the labels change nothing.
TEST(PadBitsTest, TheGameLettersCountByTheirLabelToo) {
    const LabelledKeys table = {SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_A};
    const LabelledKeys german = {SDL_SCANCODE_Y, SDL_SCANCODE_X, SDL_SCANCODE_A};
    const LabelledKeys french = {SDL_SCANCODE_W, SDL_SCANCODE_X, SDL_SCANCODE_Q};
    const LabelledKeys none = {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN};
    struct Case {
        const LabelledKeys* labels;
        SDL_Scancode key;
        uint32_t bits;
    };
    const Case cases[] = {
        {&table, SDL_SCANCODE_Z, 0x10},   {&table, SDL_SCANCODE_Y, 0},
        {&german, SDL_SCANCODE_Y, 0x10},  {&german, SDL_SCANCODE_Z, 0},
        {&german, SDL_SCANCODE_X, 0x20},  {&french, SDL_SCANCODE_W, 0x10},
        {&french, SDL_SCANCODE_Q, 0x80},  {&french, SDL_SCANCODE_A, 0},
        {&none, SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Case& c : cases) {
        uint8_t keys[SDL_NUM_SCANCODES] = {};
        keys[c.key] = 1;
        EXPECT_EQ(LabelledKeyBits(keys, *c.labels), c.bits)
            << "scancode " << static_cast<int>(c.key);
        // The physical binding stands beside it: Z's place is always Z.
        EXPECT_EQ(KeyboardBits(keys) | LabelledKeyBits(keys, *c.labels),
                  (c.key == SDL_SCANCODE_Z ? 0x10u : 0u) | (c.key == SDL_SCANCODE_A ? 0x80u : 0u) |
                      (c.key == SDL_SCANCODE_X ? 0x20u : 0u) | c.bits);
    }
}

}  // namespace
