// How keys and the game pad make the input word: pure mappings, so that they
// can be checked without a keyboard or a pad plugged in.
#pragma once

#include <cstdint>

#include "platform.h"

// The first pad's inputs that take part: the left stick (SDL's axis range
// -32768..32767, y growing downwards) and three face buttons.
struct PadState {
    int leftX;
    int leftY;
    bool buttonA;
    bool buttonB;
    bool buttonY;
};

// A stick direction counts beyond the dead zone, each axis on its own.
PadBits PadBitsFromState(const PadState& pad);
// `keyStates` is indexed by SDL scancode (physical key position), nonzero
// while held, as SDL_GetKeyboardState gives it.
PadBits KeyboardBits(const uint8_t* keyStates);

// The scancodes of the keys that carry the labels Z, X and A in the current
// layout (0 where the layout has none). On a German layout the Z label sits
// where Y is on the key table's layout.
struct LabelledKeys {
    int confirm;
    int slow;
    int autoKey;
};
// The game's letters by label, beside their physical places: each labelled
// key held sets the bit of its letter.
PadBits LabelledKeyBits(const uint8_t* keyStates, const LabelledKeys& labels);
