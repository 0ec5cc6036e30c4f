// The 60 Hz frame schedule against a fake clock: sleeping and spinning,
// lateness, stalls and long runs.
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

void FakeSleep(int64_t ns) {
    ++fake.sleeps;
    fake.now += ns + fake.oversleep;
}

constexpr PacerClock Fake = {FakeNow, FakeSleep};

class PacerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake = {0, 1'000, 200'000, 0, 0};
        AnchorPacer(&pacer, 0);
    }
    // Returns the clock when the wait ends.
    int64_t Frame(int64_t workNs) {
        fake.now += workNs;
        WaitForNextFrame(&pacer, Fake);
        return fake.now;
    }
    Pacer pacer;
};

TEST(PacerStepTest, SleepsUntilTheMarginThenSpinsThenGoes) {
    struct Case {
        int64_t now;
        PacerAction action;
        int64_t sleepNs;
    };
    const Case cases[] = {
        {0, PacerSleep, FirstDeadline - 1'500'000},
        {FirstDeadline - 1'500'001, PacerSleep, 1},
        {FirstDeadline - 1'500'000, PacerSpin, 0},
        {FirstDeadline - 1, PacerSpin, 0},
        {FirstDeadline, PacerGo, 0},
    };
    for (const Case& c : cases) {
        Pacer pacer;
        AnchorPacer(&pacer, 0);
        const PacerStep step = NextPacerStep(&pacer, c.now);
        EXPECT_EQ(step.action, c.action) << "at " << c.now;
        if (c.action == PacerSleep) {
            EXPECT_EQ(step.sleepNs, c.sleepNs) << "at " << c.now;
        }
    }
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
        Pacer pacer;
        AnchorPacer(&pacer, 0);
        EXPECT_EQ(NextPacerStep(&pacer, c.now).action, PacerGo) << "at " << c.now;
        EXPECT_EQ(pacer.anchorNs, c.anchorAfter) << "at " << c.now;
        EXPECT_EQ(pacer.framesDone, c.framesAfter) << "at " << c.now;
    }
}

TEST_F(PacerTest, TenMinutesEndExactlyOnScheduleWithOneSleepPerFrame) {
    const int frames = 36'000;
    int64_t previous = 0;
    int64_t shortest = INT64_MAX;
    int64_t longest = 0;
    for (int k = 1; k <= frames; ++k) {
        const int64_t end = Frame(3'000'000);
        const int64_t deadline = k * NanosPerSecond / 60;
        ASSERT_GE(end, deadline) << "frame " << k;
        ASSERT_LT(end, deadline + 2 * fake.readCost) << "frame " << k;
        shortest = std::min(shortest, end - previous);
        longest = std::max(longest, end - previous);
        previous = end;
    }
    // 36000 frames of 1/60 s are 600 s to the nanosecond: summing a rounded
    // period instead would be 24 us early by now.
    EXPECT_NEAR(static_cast<double>(previous), 600e9, 2.0 * fake.readCost);
    EXPECT_GE(shortest, FirstDeadline - 2 * fake.readCost);
    EXPECT_LE(longest, FirstDeadline + 1 + 2 * fake.readCost);
    EXPECT_EQ(fake.sleeps, frames);
    // The spin covers only the margin left after waking.
    EXPECT_LT(fake.reads, frames * (2 + (1'500'000 - 200'000) / fake.readCost + 1));
}

TEST_F(PacerTest, AStallRestartsTheScheduleInsteadOfBursting) {
    for (int k = 0; k < 10; ++k) {
        Frame(2'000'000);
    }
    const int sleepsBefore = fake.sleeps;
    const int64_t stallEnd = Frame(100'000'000);
    // Shown at once, without a sleep...
    EXPECT_EQ(fake.sleeps, sleepsBefore);
    // ...and the frames after it keep the full 1/60 s from there on.
    int64_t previous = stallEnd;
    for (int k = 1; k <= 5; ++k) {
        const int64_t end = Frame(2'000'000);
        EXPECT_GE(end - previous, FirstDeadline) << "frame " << k << " after the stall";
        EXPECT_GE(end, stallEnd + k * NanosPerSecond / 60);
        EXPECT_LT(end, stallEnd + k * NanosPerSecond / 60 + 2 * fake.readCost);
        previous = end;
    }
}

TEST_F(PacerTest, AFrameLateByLessThanAFrameIsCaughtUpOnTheOldSchedule) {
    Frame(2'000'000);
    const int64_t late = Frame(25'000'000);  // 8.3 ms past the second deadline
    EXPECT_LT(late, 2 * FirstDeadline + 25'000'000);
    const int64_t next = Frame(2'000'000);
    const int64_t thirdDeadline = 3 * NanosPerSecond / 60;
    EXPECT_GE(next, thirdDeadline);
    EXPECT_LT(next, thirdDeadline + 2 * fake.readCost);
}

TEST_F(PacerTest, AnchoringAfterAWaitCountsTheNextFrameFromThere) {
    Frame(2'000'000);
    fake.now += 3 * NanosPerSecond;  // the window was in the background
    AnchorPacer(&pacer, fake.now);
    const int64_t resumed = fake.now;
    const int64_t end = Frame(0);
    EXPECT_GE(end, resumed + FirstDeadline);
    EXPECT_LT(end, resumed + FirstDeadline + 2 * fake.readCost);
}

}  // namespace
