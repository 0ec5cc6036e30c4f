// The 60 Hz frame schedule of the window: deadlines at anchor + k / 60 s,
// computed from k each time so that no rounding accumulates over a long run.
// The display's own refresh rate (Xvfb, 75, 120 or 144 Hz screens) would run
// the game at the wrong speed, so this schedule alone sets the pace.
#pragma once

#include <cstdint>

constexpr int64_t NanosPerSecond = 1'000'000'000;
constexpr int64_t FramesPerSecond = 60;
// Sleeping wakes late by up to a scheduler tick; the last stretch is spun.
constexpr int64_t SpinMarginNs = 1'500'000;

struct Pacer {
    int64_t anchorNs;
    int64_t framesDone;  // deadlines met since the anchor
};

enum PacerAction { PacerGo, PacerSleep, PacerSpin };

struct PacerStep {
    PacerAction action;
    int64_t sleepNs;  // for PacerSleep
};

// A clock in nanoseconds of any fixed origin, and a way to sleep on it.
struct PacerClock {
    int64_t (*nowNs)();
    void (*sleepNs)(int64_t ns);
};

// Starts the schedule afresh: the next deadline is one frame after `nowNs`.
void AnchorPacer(Pacer* pacer, int64_t nowNs);
// The deadline of frame `frame` counted from the anchor.
int64_t PacerDeadline(const Pacer& pacer, int64_t frame);
// What to do at `nowNs` while waiting for the next deadline. PacerGo also
// moves the schedule on: to the next frame, or, when we are more than one
// frame late (a stall), to a new anchor at `nowNs`, so that no burst of
// catch-up frames follows.
PacerStep NextPacerStep(Pacer* pacer, int64_t nowNs);
// Returns at the next deadline (at once after a stall).
void WaitForNextFrame(Pacer* pacer, PacerClock clock);
