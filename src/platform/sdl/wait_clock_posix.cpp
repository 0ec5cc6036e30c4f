// The nanosecond clock of the frame schedule.
#include <errno.h>
#include <time.h>

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include "platform/sdl/backend.h"

namespace {

// Linux lets a sleep end up to 50 us late by default, to bunch wake-ups
// together; the schedule would only spin that away.
constexpr unsigned long TimerSlackNs = 10'000;

}  // namespace

int64_t MonotonicNs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * NanosPerSecond + now.tv_nsec;
}

void SleepUntilNs(int64_t targetNs) {
#ifdef __linux__
    static bool slackSet = false;
    if (!slackSet) {
        prctl(PR_SET_TIMERSLACK, TimerSlackNs);
        slackSet = true;
    }
#endif
    const timespec target = {static_cast<time_t>(targetNs / NanosPerSecond),
                             static_cast<long>(targetNs % NanosPerSecond)};
    // To a time rather than for a span: a signal or a late start of the call
    // does not move the wake-up.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &target, nullptr) == EINTR) {
    }
}
