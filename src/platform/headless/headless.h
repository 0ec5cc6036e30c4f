// Controls of the headless backend: no window, no audio device, no keyboard.
// The runner and the tests set the input word before each frame.
#pragma once

#include <cstdint>

#include "platform.h"

struct HeadlessControls {
    uint32_t seed;    // seeds the generator at initialisation and at start-up
    PadBits padBits;  // what the next poll returns
    bool escapeHeld;  // what the next Escape test returns
    int framesPresented;
};

extern HeadlessControls headless;
