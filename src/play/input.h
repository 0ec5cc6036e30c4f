// The input word the shell polls once a frame and the press triggers derived
// from it: what play and the screens read of the keys and the pad.
#pragma once

#include "platform.h"

// 1 on the frame on which the bit goes from clear to set, else 0.
struct InputTriggers {
    int confirmPressed;
    int leftPressed;
    int rightPressed;
};

extern PadBits padBits;
extern InputTriggers triggers;
