#include "platform/core/pacer.h"

void AnchorPacer(Pacer* pacer, int64_t nowNs) {
    pacer->anchorNs = nowNs;
    pacer->framesDone = 0;
}

int64_t PacerDeadline(const Pacer& pacer, int64_t frame) {
    return pacer.anchorNs + frame * NanosPerSecond / FramesPerSecond;
}

PacerStep NextPacerStep(Pacer* pacer, int64_t nowNs) {
    const int64_t next = pacer->framesDone + 1;
    const int64_t deadline = PacerDeadline(*pacer, next);
    const int64_t remaining = deadline - nowNs;
    if (remaining > SpinMarginNs) {
        return {PacerSleep, remaining - SpinMarginNs};
    }
    if (remaining > 0) {
        return {PacerSpin, 0};
    }
    if (nowNs > PacerDeadline(*pacer, next + 1)) {
        AnchorPacer(pacer, nowNs);
    } else {
        pacer->framesDone = next;
    }
    return {PacerGo, 0};
}

void WaitForNextFrame(Pacer* pacer, PacerClock clock) {
    for (;;) {
        const PacerStep step = NextPacerStep(pacer, clock.nowNs());
        if (step.action == PacerGo) {
            return;
        }
        if (step.action == PacerSleep) {
            clock.sleepNs(step.sleepNs);
        }
    }
}
