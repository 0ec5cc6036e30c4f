// The 60 Hz frame schedule of the window: deadlines at anchor + k / 60 s,
// computed from k each time so that no rounding accumulates over a long run.
// The display's own refresh rate (Xvfb, 75, 120 or 144 Hz screens) would run
// the game at the wrong speed, so this schedule alone sets the pace.
//
// Each frame is shown exactly at its deadline, never before. Its work (the
// input poll, the game's frame, the upload) starts early by as long as the
// recent frames took, with a margin, so that the input is as fresh as it can
// be and the frame is ready by the deadline however long it took.
#pragma once

#include <cstdint>

constexpr int64_t NanosPerSecond = 1'000'000'000;
constexpr int64_t FramesPerSecond = 60;
constexpr int64_t FrameNs = NanosPerSecond / FramesPerSecond;
// A sleep wakes a little late: the wait sleeps to its target less a margin
// and spins the rest. The margin is learnt from the wake-ups of the last
// second: the latest of them plus a little, so that a quiet machine spins
// some tenths of a millisecond a frame at most. (The second latest let
// about one present in a hundred come late on a busy machine.)
constexpr int WakeSamples = 120;
constexpr int WakeRankFromTop = 1;
constexpr int64_t WakeMarginNs = 50'000;
// Before any wake-up has been measured, and the most ever spun: a wake-up
// later than this is the scheduler's, and spinning would not catch it.
constexpr int64_t MaxSpinMarginNs = 1'500'000;
// The work of the last two seconds of frames is remembered; the lead is the
// fourth longest of them (about the 97th percentile) plus a margin. (0.3 ms
// made the input 0.1 ms younger but let more presents come late beside the
// build with 0.4, so the margin stays at what the pacing bars were met with.)
constexpr int WorkSamples = 120;
constexpr int WorkRankFromTop = 4;
constexpr int64_t LeadMarginNs = 400'000;
// Before any frame has been measured.
constexpr int64_t InitialLeadNs = 3'000'000;
// A frame that needs longer than this is late however early it starts; a
// longer lead would only make the input older.
constexpr int64_t MaxLeadNs = FrameNs / 2;

// All zero is a schedule with nothing measured yet.
struct Pacer {
    int64_t anchorNs;
    int64_t framesDone;  // deadlines met since the anchor
    int64_t workStartNs;
    int64_t workNs[WorkSamples];  // a ring of the latest frames' work
    int workCount;
    int workNext;
    int64_t wakeLateNs[WakeSamples];  // a ring of the latest wake-ups' lateness
    int wakeCount;
    int wakeNext;
};

enum PacerAction { PacerGo, PacerSleep, PacerSpin };

struct PacerStep {
    PacerAction action;
    int64_t wakeNs;  // for PacerSleep: the time to wake up at
};

// A clock in nanoseconds of any fixed origin, and a way to sleep until it
// reads a given time.
struct PacerClock {
    int64_t (*nowNs)();
    void (*sleepUntilNs)(int64_t targetNs);
};

// Starts the schedule afresh, keeping what the frames' work has taken: the
// next deadline is one frame after `nowNs`, and the work starts now.
void AnchorPacer(Pacer* pacer, int64_t nowNs);
// The deadline of frame `frame` counted from the anchor.
int64_t PacerDeadline(const Pacer& pacer, int64_t frame);
// How long before its deadline a frame's work starts.
int64_t PacerLead(const Pacer& pacer);
// How long before a target the wait stops sleeping and spins.
int64_t PacerSpinMargin(const Pacer& pacer);
// What to do at `nowNs` while waiting for `targetNs`, spinning the last
// `spinMarginNs`.
PacerStep StepToward(int64_t targetNs, int64_t nowNs, int64_t spinMarginNs);
// Counts the frame shown at `nowNs`: the schedule moves to the next frame
// or, when we are more than one frame late (a stall), to a new anchor at
// `nowNs`, so that no burst of catch-up frames follows.
void CountShownFrame(Pacer* pacer, int64_t nowNs);
// The frame's work is done: remembers how long it took, and returns at its
// deadline (at once when late; after a stall, with a new anchor).
void WaitForDeadline(Pacer* pacer, PacerClock clock);
// The same for a frame that shows nothing new (its picture equals the one on
// screen): nothing goes out at the deadline, so it is only slept to, never
// spun for, and may be passed by as much as a wake-up is late.
void SleepToDeadline(Pacer* pacer, PacerClock clock);
// Returns when the next frame's work should start, its lead before its
// deadline (at once if that has passed), sleeping only.
void WaitForWorkStart(Pacer* pacer, PacerClock clock);
