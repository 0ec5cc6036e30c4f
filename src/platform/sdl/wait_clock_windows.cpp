// The nanosecond clock of the frame schedule on Windows. Windows' default
// timer wakes a sleep up to 15.6 ms late, nearly a whole frame: a
// high-resolution waitable timer wakes within the spin margin, and where
// Windows has none (before Windows 10 1803), the system timer is raised to
// 1 ms for the life of the game.
#include <windows.h>

#include "platform/sdl/backend.h"

namespace {

// Windows 10 1803's flag, which Debian's MinGW headers do not name yet.
constexpr DWORD HighResolutionTimer = 0x2;

HANDLE waitTimer = nullptr;
bool waitTimerTried = false;

int64_t CounterFrequency() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

void OpenWaitTimer() {
    waitTimerTried = true;
    waitTimer = CreateWaitableTimerExW(nullptr, nullptr, HighResolutionTimer, TIMER_ALL_ACCESS);
    if (waitTimer == nullptr) {
        timeBeginPeriod(1);
    }
}

}  // namespace

int64_t MonotonicNs() {
    static const int64_t frequency = CounterFrequency();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // Whole seconds and the rest apart, so that the product cannot overflow.
    const int64_t ticks = now.QuadPart;
    return ticks / frequency * NanosPerSecond + ticks % frequency * NanosPerSecond / frequency;
}

void SleepUntilNs(int64_t targetNs) {
    const int64_t ns = targetNs - MonotonicNs();
    if (ns <= 0) {
        return;
    }
    if (!waitTimerTried) {
        OpenWaitTimer();
    }
    if (waitTimer != nullptr) {
        LARGE_INTEGER due;
        due.QuadPart = -(ns / 100);  // relative, in units of 100 ns
        if (SetWaitableTimer(waitTimer, &due, 0, nullptr, nullptr, FALSE)) {
            WaitForSingleObject(waitTimer, INFINITE);
            return;
        }
    }
    Sleep(static_cast<DWORD>(ns / 1'000'000));
}
