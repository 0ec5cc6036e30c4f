#include "platform/core/pacer.h"

#include <algorithm>

namespace {

void WaitUntil(int64_t targetNs, PacerClock clock) {
    for (;;) {
        const PacerStep step = StepToward(targetNs, clock.nowNs());
        if (step.action == PacerGo) {
            return;
        }
        if (step.action == PacerSleep) {
            clock.sleepNs(step.sleepNs);
        }
    }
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
    return pacer.anchorNs + frame * NanosPerSecond / FramesPerSecond;
}

int64_t PacerLead(const Pacer& pacer) {
    if (pacer.workCount == 0) {
        return InitialLeadNs;
    }
    int64_t sorted[WorkSamples];
    std::copy(pacer.workNs, pacer.workNs + pacer.workCount, sorted);
    const int rank = std::max(pacer.workCount - WorkRankFromTop, 0);
    std::nth_element(sorted, sorted + rank, sorted + pacer.workCount);
    return std::min(sorted[rank] + LeadMarginNs, MaxLeadNs);
}

PacerStep StepToward(int64_t targetNs, int64_t nowNs) {
    const int64_t remaining = targetNs - nowNs;
    if (remaining > SpinMarginNs) {
        return {PacerSleep, remaining - SpinMarginNs};
    }
    if (remaining > 0) {
        return {PacerSpin, 0};
    }
    return {PacerGo, 0};
}

void CountShownFrame(Pacer* pacer, int64_t nowNs) {
    const int64_t next = pacer->framesDone + 1;
    if (nowNs > PacerDeadline(*pacer, next + 1)) {
        AnchorPacer(pacer, nowNs);
    } else {
        pacer->framesDone = next;
    }
}

void WaitForDeadline(Pacer* pacer, PacerClock clock) {
    RecordWork(pacer, clock.nowNs() - pacer->workStartNs);
    WaitUntil(PacerDeadline(*pacer, pacer->framesDone + 1), clock);
    CountShownFrame(pacer, clock.nowNs());
}

void WaitForWorkStart(Pacer* pacer, PacerClock clock) {
    WaitUntil(PacerDeadline(*pacer, pacer->framesDone + 1) - PacerLead(*pacer), clock);
    pacer->workStartNs = clock.nowNs();
}
