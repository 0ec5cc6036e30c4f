// The 60 Hz frame schedule against a fake clock: sleeping and spinning,
// presents exactly at their deadlines, the early start of each frame's work
// and how it follows the work's length, lateness, stalls and long runs.
#include "platform/core/pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

// 1e9 / 60 ns, rounded down: the first deadline after an anchor at 0.
constexpr int64_t FirstDeadline = 16'666'666;

struct FakeClock {
    int64_t now;
    int64_t readCost;   // time that passes with each look at the clock
    int64_t oversleep;  // how late a sleep wakes
    int sleeps;
    int reads;
};

FakeClock fake;

int64_t FakeNow() {
    ++fake.reads;
    const int64_t now = fake.now;
    fake.now += fake.readCost;
    return now;
}

void FakeSleepUntil(int64_t targetNs) {
    ++fake.sleeps;
    fake.now = std::max(fake.now, targetNs) + fake.oversleep;
}

constexpr PacerClock Fake = {FakeNow, FakeSleepUntil};

// When a frame's work started and when its picture was shown.
struct Shown {
    int64_t workStart;
    int64_t present;
};

class PacerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake = {0, 1'000, 200'000, 0, 0};
        pacer = {};
        AnchorPacer(&pacer, 0);
        workStart = 0;
    }
    // One turn of the window's loop: the work, the wait for the deadline,
    // the present (which takes `presentNs`), the wait for the next start.
    Shown Frame(int64_t workNs, int64_t presentNs = 0, bool presented = true) {
        fake.now += workNs;
        if (presented) {
            WaitForDeadline(&pacer, Fake);
        } else {
            SleepToDeadline(&pacer, Fake);
        }
        const Shown shown = {workStart, fake.now};
        fake.now += presentNs;
        WaitForWorkStart(&pacer, Fake);
        workStart = fake.now;
        return shown;
    }
    Pacer pacer;
    int64_t workStart;
};

// The present of frame k after an anchor at `anchor`: never before its
// deadline, and within three clock reads after it (the last spin, counting
// the frame, and the look that finds the present's time).
void ExpectOnDeadline(const Shown& shown, int64_t anchor, int64_t k) {
    const int64_t deadline = anchor + k * NanosPerSecond / 60;
    EXPECT_GE(shown.present, deadline) << "frame " << k;
    EXPECT_LE(shown.present, deadline + 3 * fake.readCost) << "frame " << k;
}

TEST(PacerStepTest, SleepsUntilTheMarginThenSpinsThenGoes) {
    const int64_t margin = 300'000;
    struct Case {
        int64_t now;
        PacerAction action;
    };
    const Case cases[] = {
        {0, PacerSleep},
        {FirstDeadline - margin - 1, PacerSleep},
        {FirstDeadline - margin, PacerSpin},
        {FirstDeadline - 1, PacerSpin},
        {FirstDeadline, PacerGo},
        {FirstDeadline + 5, PacerGo},
    };
    for (const Case& c : cases) {
        const PacerStep step = StepToward(FirstDeadline, c.now, margin);
        EXPECT_EQ(step.action, c.action) << "at " << c.now;
        if (c.action == PacerSleep) {
            EXPECT_EQ(step.wakeNs, FirstDeadline - margin) << "at " << c.now;
        }
    }
}

TEST(PacerSpinMarginTest, TheLatestRecentWakeUpPlusALittleWithinBounds) {
    Pacer pacer = {};
    EXPECT_EQ(PacerSpinMargin(pacer), MaxSpinMarginNs);
    // 117 wake-ups 60 us late, then 900, 400 and 200 us.
    std::fill(pacer.wakeLateNs, pacer.wakeLateNs + WakeSamples, 60'000);
    pacer.wakeLateNs[3] = 900'000;
    pacer.wakeLateNs[60] = 400'000;
    pacer.wakeLateNs[119] = 200'000;
    pacer.wakeCount = WakeSamples;
    EXPECT_EQ(PacerSpinMargin(pacer), 900'000 + WakeMarginNs);
    // Once it is out of memory, the next latest sets it.
    pacer.wakeLateNs[3] = 60'000;
    EXPECT_EQ(PacerSpinMargin(pacer), 400'000 + WakeMarginNs);
    // A loaded machine that wakes milliseconds late is not spun for.
    std::fill(pacer.wakeLateNs, pacer.wakeLateNs + WakeSamples, 4'000'000);
    EXPECT_EQ(PacerSpinMargin(pacer), MaxSpinMarginNs);
}

TEST(PacerStepTest, LateUpToOneFrameKeepsTheScheduleLaterReanchors) {
    const int64_t secondDeadline = 33'333'333;
    struct Case {
        int64_t now;
        int64_t anchorAfter;
        int64_t framesAfter;
    };
    const Case cases[] = {
        {FirstDeadline, 0, 1},
        {FirstDeadline + 10'000'000, 0, 1},
        {secondDeadline, 0, 1},
        {secondDeadline + 1, secondDeadline + 1, 0},
        {5 * NanosPerSecond, 5 * NanosPerSecond, 0},
    };
    for (const Case& c : cases) {
        Pacer pacer = {};
        AnchorPacer(&pacer, 0);
        CountShownFrame(&pacer, c.now);
        EXPECT_EQ(pacer.anchorNs, c.anchorAfter) << "at " << c.now;
        EXPECT_EQ(pacer.framesDone, c.framesAfter) << "at " << c.now;
    }
}

TEST(PacerLeadTest, TheFourthLongestRecentWorkPlusAMarginWithinBounds) {
    Pacer pacer = {};
    EXPECT_EQ(PacerLead(pacer), InitialLeadNs);
    // Fewer than four frames measured: the shortest of them sets it.
    pacer.workNs[0] = 2'000'000;
    pacer.workNs[1] = 1'000'000;
    pacer.workCount = 2;
    EXPECT_EQ(PacerLead(pacer), 1'000'000 + LeadMarginNs);
    // 116 frames of 1 ms, then 5, 4, 3 and 2 ms: the fourth longest is 2 ms.
    for (int i = 0; i < WorkSamples; ++i) {
        pacer.workNs[i] = 1'000'000;
    }
    pacer.workNs[7] = 5'000'000;
    pacer.workNs[50] = 4'000'000;
    pacer.workNs[90] = 3'000'000;
    pacer.workNs[119] = 2'000'000;
    pacer.workCount = WorkSamples;
    EXPECT_EQ(PacerLead(pacer), 2'000'000 + LeadMarginNs);
    // Work of most of a frame still leaves the input no older than half a frame.
    std::fill(pacer.workNs, pacer.workNs + WorkSamples, 15'000'000);
    EXPECT_EQ(PacerLead(pacer), MaxLeadNs);
}

TEST_F(PacerTest, TenMinutesPresentedOnEveryDeadlineAfterAnEarlyStart) {
    const int frames = 36'000;
    const int64_t work = 1'000'000;
    int64_t previous = 0;
    int64_t shortest = INT64_MAX;
    int64_t longest = 0;
    for (int k = 1; k <= frames; ++k) {
        // The work varies from 0.5 to 1.5 ms; the lead follows its top.
        const Shown shown = Frame(work / 2 + (k * 7919 % 1000) * 1'000);
        ExpectOnDeadline(shown, 0, k);
        if (k > WorkSamples) {
            // The work started early by the lead and no earlier than the
            // wake-ups' margin before it: the input is at most the longest
            // recent work plus the margins old.
            ASSERT_LE(shown.present - shown.workStart,
                      1'500'000 + LeadMarginNs + WakeMarginNs + 4 * fake.readCost)
                << "frame " << k;
            ASSERT_GE(shown.present - shown.workStart, 1'490'000) << "frame " << k;
        }
        shortest = std::min(shortest, shown.present - previous);
        longest = std::max(longest, shown.present - previous);
        previous = shown.present;
    }
    // 36000 frames of 1/60 s are 600 s to the nanosecond: summing a rounded
    // period instead would be 24 us early by now.
    EXPECT_NEAR(static_cast<double>(previous), 600e9, 2.0 * fake.readCost);
    EXPECT_GE(shortest, FirstDeadline - 2 * fake.readCost);
    EXPECT_LE(longest, FirstDeadline + 1 + 2 * fake.readCost);
    // At most two sleeps a frame, before its work and before its deadline;
    // what is spun is no more than the wake-ups' lateness needs: the clock
    // is read a few times a frame, not once every microsecond of the 1.5 ms
    // spun before any wake-up was measured.
    EXPECT_LE(fake.sleeps, 2 * frames + 1);
    EXPECT_LE(PacerSpinMargin(pacer), fake.oversleep + WakeMarginNs + 2 * fake.readCost);
    const int readsBefore = fake.reads;
    for (int k = frames + 1; k <= frames + 60; ++k) {
        Frame(work);
    }
    const int spunReads = (WakeMarginNs + 2 * fake.readCost) / fake.readCost;
    EXPECT_LE(fake.reads - readsBefore, 60 * (2 * spunReads + 12));
}

TEST_F(PacerTest, AWakeUpLaterThanTheMarginWidensIt) {
    for (int k = 1; k <= 200; ++k) {
        ExpectOnDeadline(Frame(1'000'000), 0, k);
    }
    // Wake-ups turn 700 us late: the presents that follow come late by what
    // the margin lacks, never early, until such a wake-up widens it.
    fake.oversleep = 700'000;
    int late = 0;
    for (int k = 201; k <= 260; ++k) {
        const Shown shown = Frame(1'000'000);
        const int64_t deadline = k * NanosPerSecond / 60;
        EXPECT_GE(shown.present, deadline) << "frame " << k;
        late += shown.present > deadline + 3 * fake.readCost ? 1 : 0;
    }
    EXPECT_LE(late, 1);
    EXPECT_GE(PacerSpinMargin(pacer), 700'000);
    ExpectOnDeadline(Frame(1'000'000), 0, 261);
}

TEST_F(PacerTest, WorkLongerThanItsLeadPresentsAtOnceAndTheLeadGrows) {
    for (int k = 1; k <= 200; ++k) {
        ExpectOnDeadline(Frame(1'000'000), 0, k);
    }
    // Each measured work includes one look at the clock.
    EXPECT_NEAR(PacerLead(pacer), 1'000'000 + LeadMarginNs, 2 * fake.readCost);
    // The work grows to 3 ms: the first frames are late by the difference,
    // never early, until four long frames have been seen.
    for (int k = 201; k <= 204; ++k) {
        const Shown shown = Frame(3'000'000);
        const int64_t deadline = k * NanosPerSecond / 60;
        EXPECT_GE(shown.present, deadline) << "frame " << k;
        EXPECT_LE(shown.present, shown.workStart + 3'000'000 + 3 * fake.readCost);
    }
    EXPECT_NEAR(PacerLead(pacer), 3'000'000 + LeadMarginNs, 2 * fake.readCost);
    for (int k = 205; k <= 300; ++k) {
        const Shown shown = Frame(3'000'000);
        ExpectOnDeadline(shown, 0, k);
        EXPECT_LE(shown.present - shown.workStart,
                  3'000'000 + LeadMarginNs + WakeMarginNs + 4 * fake.readCost);
    }
    // Back to 1 ms: the lead shrinks once the long frames are out of memory.
    for (int k = 301; k <= 300 + WorkSamples; ++k) {
        ExpectOnDeadline(Frame(1'000'000), 0, k);
    }
    EXPECT_NEAR(PacerLead(pacer), 1'000'000 + LeadMarginNs, 2 * fake.readCost);
}

TEST_F(PacerTest, ASlowPresentStartsTheNextWorkAtOnceAndKeepsTheSchedule) {
    for (int k = 1; k <= 10; ++k) {
        Frame(1'000'000);
    }
    // The present blocks for 16 ms, past the next frame's start: that frame
    // starts without waiting and is shown as soon as it is done...
    const Shown slow = Frame(1'000'000, 16'000'000);
    ExpectOnDeadline(slow, 0, 11);
    const Shown next = Frame(1'000'000);
    EXPECT_LE(next.workStart, slow.present + 16'000'000 + 2 * fake.readCost);
    EXPECT_GE(next.present, 12 * NanosPerSecond / 60);
    EXPECT_LE(next.present, next.workStart + 1'000'000 + 3 * fake.readCost);
    // ...and the one after is on its deadline again.
    ExpectOnDeadline(Frame(1'000'000), 0, 13);
}

TEST_F(PacerTest, AStallRestartsTheScheduleInsteadOfBursting) {
    for (int k = 0; k < 10; ++k) {
        Frame(2'000'000);
    }
    const int64_t leadBefore = PacerLead(pacer);
    const int sleepsBefore = fake.sleeps;
    const Shown stall = Frame(100'000'000);
    // Shown at once, without a sleep...
    EXPECT_LE(stall.present, stall.workStart + 100'000'000 + 3 * fake.readCost);
    EXPECT_EQ(fake.sleeps, sleepsBefore + 1);  // the one before the next work
    // ...the stall is not taken for the work a frame needs...
    EXPECT_EQ(PacerLead(pacer), leadBefore);
    // ...and the frames after it keep the full 1/60 s from there on.
    int64_t previous = stall.present;
    for (int k = 1; k <= 5; ++k) {
        const Shown shown = Frame(2'000'000);
        EXPECT_GE(shown.present - previous, FirstDeadline) << "frame " << k << " after the stall";
        ExpectOnDeadline(shown, stall.present, k);
        previous = shown.present;
    }
}

TEST_F(PacerTest, AFrameLateByLessThanAFrameIsCaughtUpOnTheOldSchedule) {
    Frame(2'000'000);
    const Shown late = Frame(12'000'000);  // ends about 9 ms past its deadline
    EXPECT_GT(late.present, 2 * FirstDeadline + 8'000'000);
    EXPECT_LE(late.present, late.workStart + 12'000'000 + 3 * fake.readCost);
    const Shown next = Frame(2'000'000);
    ExpectOnDeadline(next, 0, 3);
}

TEST_F(PacerTest, AnchoringAfterAWaitCountsTheNextFrameFromThere) {
    Frame(2'000'000);
    fake.now += 3 * NanosPerSecond;  // the window was in the background
    const int64_t resumed = fake.now;
    AnchorPacer(&pacer, resumed);
    // The work since the anchor is what the frame took, not the wait.
    const Shown shown = Frame(1'000'000);
    ExpectOnDeadline(shown, resumed, 1);
    EXPECT_NEAR(pacer.workNs[1], 1'000'000, 2 * fake.readCost);
}

// A picture equal to the one shown is not presented: its deadline is slept
// to with one sleep and a few looks at the clock, not spun for, and the
// frames around it stay on the schedule.
TEST_F(PacerTest, AnUnpresentedFrameIsSleptToNotSpunForAndKeepsTheSchedule) {
    fake.readCost = 100;  // a spin of the 1.5 ms margin would read 15,000 times
    for (int k = 1; k <= 3; ++k) {
        ExpectOnDeadline(Frame(2'000'000), 0, k);
    }
    for (int k = 4; k <= 63; ++k) {
        const int readsBefore = fake.reads;
        const int sleepsBefore = fake.sleeps;
        const Shown quiet = Frame(2'000'000, 0, false);
        const int64_t deadline = k * NanosPerSecond / 60;
        EXPECT_GE(quiet.present, deadline) << "frame " << k;
        EXPECT_LE(quiet.present, deadline + fake.oversleep + 3 * fake.readCost) << "frame " << k;
        // The deadline's sleep and the next work's: two; the clock a handful.
        EXPECT_EQ(fake.sleeps - sleepsBefore, 2) << "frame " << k;
        EXPECT_LE(fake.reads - readsBefore, 8) << "frame " << k;
    }
    ExpectOnDeadline(Frame(2'000'000), 0, 64);
}

}  // namespace
