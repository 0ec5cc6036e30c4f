// The nanosecond clock of the frame schedule.
#include <errno.h>
#include <time.h>

#include "platform/sdl/backend.h"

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
