// Every SDL_RenderPresent of the window backend, timed from outside: the
// bench links with --wrap=SDL_RenderPresent, so the game's code is measured
// as it ships.
#pragma once

#include <cstdint>
#include <vector>

struct PresentRecord {
    int64_t polledNs;  // the last input poll before it
    int64_t calledNs;
    int64_t returnedNs;
    // The frame schedule's deadline this present belongs to: after a stall,
    // where the old schedule had it, not the new anchor.
    int64_t deadlineNs;
    bool reanchored;
};

// Records from now on into a buffer with room for `capacity` presents,
// reserved here so that recording allocates nothing; later presents are
// dropped.
void StartPresentLog(int capacity);
void StopPresentLog();
const std::vector<PresentRecord>& PresentLog();
// The bench's loop says when the frame's input is polled.
void MarkInputPoll(int64_t nowNs);

struct PresentFigures {
    int intervals;
    double meanMs;
    // Over the intervals that end in a present on the running schedule: what
    // the schedule keeps when the machine does not hold the game off the CPU.
    double meanSteadyMs;
    double p99Ms;
    double maxMs;
    // Intervals over 17.5 ms, a frame a player may see stutter.
    int lateIntervals;
    double lateShare;
    double latenessP99Ms;
    double latenessMaxMs;
    double inputToPresentMedianMs;
    double inputToPresentP99Ms;
    double presentCallMedianMs;
    double presentCallP99Ms;
    // How far the last present lies from the first plus whole frames, in frames.
    double driftFrames;
    // Presents after which the schedule started afresh.
    int stalls;
};

PresentFigures SummarisePresents(const std::vector<PresentRecord>& records);
