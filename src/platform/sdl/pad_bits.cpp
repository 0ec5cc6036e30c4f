/*
 * Turns the state of a game pad or a keyboard into one set of bits, the same for both, so that a
 * caller can OR the results together. The functions keep no state: each call looks only at what is
 * held down at that moment.
 */
#include "platform/sdl/pad_bits.h"

#include <SDL_scancode.h>

namespace {

constexpr uint32_t Down = 0x1;
constexpr uint32_t Left = 0x2;
constexpr uint32_t Right = 0x4;
constexpr uint32_t Up = 0x8;
constexpr uint32_t Confirm = 0x10;
constexpr uint32_t Slow = 0x20;
constexpr uint32_t Auto = 0x80;

struct KeyBit {
    SDL_Scancode key;
    uint32_t bit;
};

// Scancodes name places on the keyboard, not labels: Z is the key where a US layout has it. Two
// keys may share a bit.
constexpr KeyBit KeyBits[] = {
    {SDL_SCANCODE_DOWN, Down}, {SDL_SCANCODE_KP_2, Down},   {SDL_SCANCODE_LEFT, Left},
    {SDL_SCANCODE_KP_4, Left}, {SDL_SCANCODE_RIGHT, Right}, {SDL_SCANCODE_KP_6, Right},
    {SDL_SCANCODE_UP, Up},     {SDL_SCANCODE_KP_8, Up},     {SDL_SCANCODE_Z, Confirm},
    {SDL_SCANCODE_X, Slow},    {SDL_SCANCODE_A, Auto},
};

// 35 % of the axis travel, compared as |value| * 100 > 35 * 32767 so that
// the boundary is exact.
bool BeyondDeadZone(int value) {
    // The first magnitude that counts is 11469: 1146900 is above 1146845, while 11468 gives
    // 1146800.
    const int magnitude = value < 0 ? -value : value;
    return magnitude * 100 > 35 * 32767;
}

}  // namespace

uint32_t PadBitsFromState(const PadState& pad) {
    uint32_t bits = 0;
    // SDL's vertical axis grows downwards, so a positive value is Down.
    if (BeyondDeadZone(pad.leftY)) {
        bits |= pad.leftY > 0 ? Down : Up;
    }
    if (BeyondDeadZone(pad.leftX)) {
        bits |= pad.leftX > 0 ? Right : Left;
    }
    if (pad.buttonA) {
        bits |= Confirm;
    }
    if (pad.buttonB) {
        bits |= Slow;
    }
    if (pad.buttonY) {
        bits |= Auto;
    }
    return bits;
}

uint32_t KeyboardBits(const uint8_t* keyStates) {
    uint32_t bits = 0;
    for (const KeyBit& keyBit : KeyBits) {
        if (keyStates[keyBit.key] != 0) {
            bits |= keyBit.bit;
        }
    }
    return bits;
}

uint32_t LabelledKeyBits(const uint8_t* keyStates, const LabelledKeys& labels) {
    const KeyBit letters[] = {{static_cast<SDL_Scancode>(labels.confirm), Confirm},
                              {static_cast<SDL_Scancode>(labels.slow), Slow},
                              {static_cast<SDL_Scancode>(labels.autoKey), Auto}};
    uint32_t bits = 0;
    for (const KeyBit& letter : letters) {
        // The labels come from the caller and serve as an index, so unknown or out-of-range
        // scancodes are passed over.
        if (letter.key > SDL_SCANCODE_UNKNOWN && letter.key < SDL_NUM_SCANCODES &&
            keyStates[letter.key] != 0) {
            bits |= letter.bit;
        }
    }
    return bits;
}
