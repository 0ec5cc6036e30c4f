// How keys and the game pad make the input word: pure mappings, so that they
// can be checked without a keyboard or a pad plugged in.
#pragma once

#include <cstdint>

#include "front/settings.h"
#include "platform.h"

// The first pad's inputs that take part: the left stick (SDL's axis range
// -32768..32767, y growing downwards) and the buttons, a bit each by SDL's
// button number.
struct PadState {
    int leftX;
    int leftY;
    uint32_t buttons;
};

// A stick direction counts beyond the dead zone, each axis on its own; a
// button sets the bits of the actions it is bound to.
PadBits PadBitsFromState(const PadState& pad, const Bindings (&padBindings)[ActionCount]);

// Where the keys of each action sit on the keyboard, by SDL scancode: a
// bound key counts at its home place (where its label is on the US layout)
// and at the key that carries its label in the current layout. On a German
// layout the label Z sits where Y is on the US one: both keys jump.
constexpr int MaxKeyPlaces = 2 * MaxBindings;
struct KeyPlaces {
    int count[ActionCount];
    int places[ActionCount][MaxKeyPlaces];
};
// `labelPlace(keycode)` is the scancode of the key that carries the label
// now, 0 when none does.
KeyPlaces FindKeyPlaces(const Bindings (&keys)[ActionCount], int (*labelPlace)(int32_t keycode));
// `keyStates` is indexed by SDL scancode, nonzero while held, as
// SDL_GetKeyboardState gives it.
PadBits KeyboardBits(const uint8_t* keyStates, const KeyPlaces& places);
// The scancode of a keycode's home place; 0 for a label no US key carries.
int HomePlace(int32_t keycode);
// The action a key is bound to by its label (the window's own keys, pause
// and mute, go by label alone), or ActionCount.
PlayerAction KeyAction(const Bindings (&keys)[ActionCount], int32_t keycode);
