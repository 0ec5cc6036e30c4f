#include "platform/sdl/input_mapping.h"

#include <SDL_scancode.h>

#include "platform/core/pad_dead_zone.h"

namespace {

struct KeyBit {
    SDL_Scancode key;
    PadBits bit;
};

constexpr KeyBit KeyBits[] = {
    {SDL_SCANCODE_DOWN, BitDown}, {SDL_SCANCODE_KP_2, BitDown},   {SDL_SCANCODE_LEFT, BitLeft},
    {SDL_SCANCODE_KP_4, BitLeft}, {SDL_SCANCODE_RIGHT, BitRight}, {SDL_SCANCODE_KP_6, BitRight},
    {SDL_SCANCODE_UP, BitUp},     {SDL_SCANCODE_KP_8, BitUp},     {SDL_SCANCODE_Z, BitConfirm},
    {SDL_SCANCODE_X, BitSlow},    {SDL_SCANCODE_A, BitAuto},
};

// Compared as |value| * 100 > percent * 32767 so that the boundary is exact.
bool BeyondDeadZone(int value) {
    const int magnitude = value < 0 ? -value : value;
    return magnitude * 100 > PadDeadZonePercent * 32767;
}

}  // namespace

PadBits PadBitsFromState(const PadState& pad) {
    PadBits bits = 0;
    if (BeyondDeadZone(pad.leftY)) {
        bits |= pad.leftY > 0 ? BitDown : BitUp;
    }
    if (BeyondDeadZone(pad.leftX)) {
        bits |= pad.leftX > 0 ? BitRight : BitLeft;
    }
    if (pad.buttonA) {
        bits |= BitConfirm;
    }
    if (pad.buttonB) {
        bits |= BitSlow;
    }
    if (pad.buttonY) {
        bits |= BitAuto;
    }
    return bits;
}

PadBits KeyboardBits(const uint8_t* keyStates) {
    PadBits bits = 0;
    for (const KeyBit& keyBit : KeyBits) {
        if (keyStates[keyBit.key] != 0) {
            bits |= keyBit.bit;
        }
    }
    return bits;
}

PadBits LabelledKeyBits(const uint8_t* keyStates, const LabelledKeys& labels) {
    const KeyBit letters[] = {{static_cast<SDL_Scancode>(labels.confirm), BitConfirm},
                              {static_cast<SDL_Scancode>(labels.slow), BitSlow},
                              {static_cast<SDL_Scancode>(labels.autoKey), BitAuto}};
    PadBits bits = 0;
    for (const KeyBit& letter : letters) {
        if (letter.key > SDL_SCANCODE_UNKNOWN && letter.key < SDL_NUM_SCANCODES &&
            keyStates[letter.key] != 0) {
            bits |= letter.bit;
        }
    }
    return bits;
}
