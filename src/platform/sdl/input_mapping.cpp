/*
 * Turns raw key and pad states into action bits, keeping no state between calls. For keys,
 * FindKeyPlaces first resolves the bound keycodes to scancodes, and KeyboardBits then looks those
 * places up in a key state array. PadBitsFromState goes from stick and buttons to bits in one
 * step, while KeyAction compares keycodes and needs no places.
 */
#include "platform/sdl/input_mapping.h"

#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>

#include "platform/core/pad_dead_zone.h"

namespace {

// Compared as |value| * 100 > percent * 32767 so that the boundary is exact.
bool BeyondDeadZone(int value) {
    const int magnitude = value < 0 ? -value : value;
    return magnitude * 100 > PadDeadZonePercent * 32767;
}

void AddPlace(KeyPlaces* places, int action, int place) {
    // What gets stored is a valid index into the key state array, so KeyboardBits can read it
    // without a check.
    if (place <= SDL_SCANCODE_UNKNOWN || place >= SDL_NUM_SCANCODES) {
        return;
    }
    // Home place and label place are often the same key; it is stored once.
    for (int i = 0; i < places->count[action]; ++i) {
        if (places->places[action][i] == place) {
            return;
        }
    }
    places->places[action][places->count[action]++] = place;
}

}  // namespace

PadBits PadBitsFromState(const PadState& pad, const Bindings (&padBindings)[ActionCount]) {
    PadBits bits = 0;
    if (BeyondDeadZone(pad.leftY)) {
        bits |= pad.leftY > 0 ? BitDown : BitUp;
    }
    if (BeyondDeadZone(pad.leftX)) {
        bits |= pad.leftX > 0 ? BitRight : BitLeft;
    }
    for (int action = 0; action < ActionCount; ++action) {
        const Bindings& bound = padBindings[action];
        for (int i = 0; i < bound.count; ++i) {
            // The range test comes first: shifting a 32-bit value by 32 or more is undefined.
            if (bound.codes[i] >= 0 && bound.codes[i] < 32 &&
                (pad.buttons & (1u << bound.codes[i])) != 0) {
                bits |= ActionBits[action];
            }
        }
    }
    return bits;
}

int HomePlace(int32_t keycode) {
    // Keys without a character, such as the arrows, carry their scancode in the keycode itself,
    // under this mask bit.
    if ((keycode & SDLK_SCANCODE_MASK) != 0) {
        return keycode & ~SDLK_SCANCODE_MASK;
    }
    // SDL's scancode names follow the US layout, so 'z' gives the name "Z" and that gives
    // SDL_SCANCODE_Z whatever the current layout.
    return SDL_GetScancodeFromName(SDL_GetKeyName(keycode));
}

KeyPlaces FindKeyPlaces(const Bindings (&keys)[ActionCount], int (*labelPlace)(int32_t keycode)) {
    KeyPlaces places = {};
    for (int action = 0; action < ActionCount; ++action) {
        for (int i = 0; i < keys[action].count; ++i) {
            AddPlace(&places, action, HomePlace(keys[action].codes[i]));
            AddPlace(&places, action, labelPlace(keys[action].codes[i]));
        }
    }
    return places;
}

PadBits KeyboardBits(const uint8_t* keyStates, const KeyPlaces& places) {
    PadBits bits = 0;
    for (int action = 0; action < ActionCount; ++action) {
        for (int i = 0; i < places.count[action]; ++i) {
            if (keyStates[places.places[action][i]] != 0) {
                bits |= ActionBits[action];
            }
        }
    }
    return bits;
}

PlayerAction KeyAction(const Bindings (&keys)[ActionCount], int32_t keycode) {
    for (int action = 0; action < ActionCount; ++action) {
        if (IsBound(keys[action], keycode)) {
            return static_cast<PlayerAction>(action);
        }
    }
    return ActionCount;
}
