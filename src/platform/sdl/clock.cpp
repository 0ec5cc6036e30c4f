// The game's millisecond clock and the nanosecond clock of the frame schedule.
#include <errno.h>
#include <time.h>

#include "platform.h"
#include "platform/sdl/backend.h"

Pacer framePacer = {};

int64_t MonotonicNs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * NanosPerSecond + now.tv_nsec;
}

void SleepNs(int64_t ns) {
    timespec wait = {static_cast<time_t>(ns / NanosPerSecond),
                     static_cast<long>(ns % NanosPerSecond)};
    // A signal cuts the sleep short: sleep the rest.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

void ReanchorFramePacer() {
    AnchorPacer(&framePacer, MonotonicNs());
}

int MillisecondClock() {
    return static_cast<int>(SDL_GetTicks() & 0x7FFFFFFFu);
}

uint32_t StartupSeedValue() {
    return static_cast<uint32_t>(MillisecondClock());
}
