/*
 * Paces frames against deadlines computed from an anchor, learning from two rings of samples: how
 * long the work took and how late sleeps woke. For each frame WaitForWorkStart stamps the start of
 * the work, then WaitForDeadline or SleepToDeadline measures it, waits and counts the frame. The
 * samples set how early later work starts and when spinning begins.
 */
#include "platform/core/pacer.h"

#include <algorithm>

namespace {

void RecordWake(Pacer* pacer, int64_t lateNs) {
    // An early wake-up counts as 0, so the learnt margin never falls below WakeMarginNs.
    pacer->wakeLateNs[pacer->wakeNext] = std::max<int64_t>(lateNs, 0);
    pacer->wakeNext = (pacer->wakeNext + 1) % WakeSamples;
    pacer->wakeCount = std::min(pacer->wakeCount + 1, WakeSamples);
}

void WaitUntil(Pacer* pacer, int64_t targetNs, PacerClock clock) {
    // Once a wait: the spin reads the clock again and again.
    const int64_t spinMarginNs = PacerSpinMargin(*pacer);
    for (;;) {
        const PacerStep step = StepToward(targetNs, clock.nowNs(), spinMarginNs);
        if (step.action == PacerGo) {
            return;
        }
        if (step.action == PacerSleep) {
            clock.sleepUntilNs(step.wakeNs);
            // Lateness is measured from the requested wake-up, not from the target, which lies a
            // spin margin later.
            RecordWake(pacer, clock.nowNs() - step.wakeNs);
        }
    }
}

// The value `rankFromTop` places below the largest of `count` samples (the
// smallest when there are fewer).
int64_t RankFromTop(const int64_t* samples, int count, int rankFromTop) {
    int64_t sorted[WorkSamples > WakeSamples ? WorkSamples : WakeSamples];
    std::copy(samples, samples + count, sorted);
    // Ranks count from 1: of 120 samples, rank 1 reads index 119, the largest, and rank 4 index
    // 116. `count` must be at least 1; both callers return early on 0.
    const int rank = std::max(count - rankFromTop, 0);
    std::nth_element(sorted, sorted + rank, sorted + count);
    return sorted[rank];
}

void RecordWork(Pacer* pacer, int64_t workNs) {
    // Longer than a frame is a stall, or start-up, not the frame's work.
    if (workNs < 0 || workNs > FrameNs) {
        return;
    }
    pacer->workNs[pacer->workNext] = workNs;
    pacer->workNext = (pacer->workNext + 1) % WorkSamples;
    pacer->workCount = std::min(pacer->workCount + 1, WorkSamples);
}

}  // namespace

void AnchorPacer(Pacer* pacer, int64_t nowNs) {
    pacer->anchorNs = nowNs;
    pacer->framesDone = 0;
    pacer->workStartNs = nowNs;
}

int64_t PacerDeadline(const Pacer& pacer, int64_t frame) {
    // Multiplying before dividing keeps whole seconds exact: frame 60 falls 1,000,000,000 ns after
    // the anchor, where 60 * FrameNs would give 999,999,960.
    return pacer.anchorNs + frame * NanosPerSecond / FramesPerSecond;
}

int64_t PacerLead(const Pacer& pacer) {
    if (pacer.workCount == 0) {
        return InitialLeadNs;
    }
    const int64_t work = RankFromTop(pacer.workNs, pacer.workCount, WorkRankFromTop);
    return std::min(work + LeadMarginNs, MaxLeadNs);
}

int64_t PacerSpinMargin(const Pacer& pacer) {
    if (pacer.wakeCount == 0) {
        return MaxSpinMarginNs;
    }
    const int64_t late = RankFromTop(pacer.wakeLateNs, pacer.wakeCount, WakeRankFromTop);
    return std::min(late + WakeMarginNs, MaxSpinMarginNs);
}

PacerStep StepToward(int64_t targetNs, int64_t nowNs, int64_t spinMarginNs) {
    const int64_t remaining = targetNs - nowNs;
    if (remaining > spinMarginNs) {
        return {PacerSleep, targetNs - spinMarginNs};
    }
    if (remaining > 0) {
        return {PacerSpin, 0};
    }
    return {PacerGo, 0};
}

void CountShownFrame(Pacer* pacer, int64_t nowNs) {
    const int64_t next = pacer->framesDone + 1;
    // Just after an anchor, a frame shown at 30 ms keeps the schedule although it was due at 16.7;
    // one at 34 ms, past the second deadline, moves the anchor.
    if (nowNs > PacerDeadline(*pacer, next + 1)) {
        AnchorPacer(pacer, nowNs);
    } else {
        pacer->framesDone = next;
    }
}

void WaitForDeadline(Pacer* pacer, PacerClock clock) {
    RecordWork(pacer, clock.nowNs() - pacer->workStartNs);
    WaitUntil(pacer, PacerDeadline(*pacer, pacer->framesDone + 1), clock);
    CountShownFrame(pacer, clock.nowNs());
}

void SleepToDeadline(Pacer* pacer, PacerClock clock) {
    RecordWork(pacer, clock.nowNs() - pacer->workStartNs);
    const int64_t deadlineNs = PacerDeadline(*pacer, pacer->framesDone + 1);
    if (clock.nowNs() < deadlineNs) {
        clock.sleepUntilNs(deadlineNs);
        RecordWake(pacer, clock.nowNs() - deadlineNs);
    }
    CountShownFrame(pacer, clock.nowNs());
}

void WaitForWorkStart(Pacer* pacer, PacerClock clock) {
    // The work need not start to the microsecond: no spinning; the wake-up
    // comes earlier by the margin a late one needs instead.
    const int64_t wakeNs =
        PacerDeadline(*pacer, pacer->framesDone + 1) - PacerLead(*pacer) - PacerSpinMargin(*pacer);
    if (clock.nowNs() < wakeNs) {
        clock.sleepUntilNs(wakeNs);
        RecordWake(pacer, clock.nowNs() - wakeNs);
    }
    // Stamped after the sleep, so that the waiting is not counted as work.
    pacer->workStartNs = clock.nowNs();
}
