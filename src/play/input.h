// The input word the shell polls once a frame and the press triggers derived
// from it: what play and the screens read of the keys and the pad.
#pragma once

#include <cstdint>

enum PadBit : uint32_t {
    BitDown = 0x1,
    BitLeft = 0x2,
    BitRight = 0x4,
    BitUp = 0x8,
    BitConfirm = 0x10,
    BitSlow = 0x20,
    BitAuto = 0x80,
};

// 1 on the frame on which the bit goes from clear to set, else 0.
struct InputTriggers {
    int confirmPressed;
    int leftPressed;
    int rightPressed;
};

extern uint32_t padBits;
extern InputTriggers triggers;
