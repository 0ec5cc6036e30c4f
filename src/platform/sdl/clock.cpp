// The game's millisecond clock and the frame schedule's anchor.
#include "platform.h"
#include "platform/sdl/backend.h"

Pacer framePacer = {};

void ReanchorFramePacer() {
    AnchorPacer(&framePacer, MonotonicNs());
}

int MillisecondClock() {
    return static_cast<int>(SDL_GetTicks() & 0x7FFFFFFFu);
}

uint32_t StartupSeedValue() {
    return static_cast<uint32_t>(MillisecondClock());
}
