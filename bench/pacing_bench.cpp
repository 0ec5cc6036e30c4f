// The window's 60 Hz schedule against the real clock, presenting the
// worst-case frame 600 times: interval between presents, and how far the
// last present lies from where 600 frames of exactly 1/60 s put it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "figures.h"
#include "platform.h"
#include "platform/sdl/backend.h"
#include "samples.h"
#include "worst_frame.h"

namespace {

constexpr int PacedFrames = 600;
constexpr double FrameMs = 1000.0 / 60.0;
// An interval this long is a frame a player may see stutter.
constexpr double SlowIntervalMs = 17.5;

void BM_Pacing(benchmark::State& state) {
    std::vector<int64_t> presented(PacedFrames + 1);
    std::vector<double> intervals;
    intervals.reserve(PacedFrames);
    for (auto _ : state) {
        ReanchorFramePacer();
        presented[0] = framePacer.anchorNs;
        for (int frame = 1; frame <= PacedFrames; ++frame) {
            RestoreWorstFrame();
            RunWorstFrame();
            Present();
            presented[frame] = MonotonicNs();
        }
        state.SetIterationTime(static_cast<double>(presented[PacedFrames] - presented[0]) / 1e9);
    }
    intervals.clear();
    int slow = 0;
    for (int frame = 1; frame <= PacedFrames; ++frame) {
        intervals.push_back(static_cast<double>(presented[frame] - presented[frame - 1]) / 1e6);
        slow += intervals.back() > SlowIntervalMs ? 1 : 0;
    }
    const double totalMs = static_cast<double>(presented[PacedFrames] - presented[0]) / 1e6;
    const double mean = totalMs / PacedFrames;
    const double p99 = Quantile(intervals, 0.99);
    const double drift = totalMs / FrameMs - PacedFrames;
    state.counters["mean_ms"] = mean;
    state.counters["p99_ms"] = p99;
    state.counters["max_ms"] = intervals.back();
    state.counters["drift_frames"] = drift;
    state.counters["slow_intervals"] = slow;
    SetFigure("pacing_mean_ms", mean);
    SetFigure("pacing_p99_ms", p99);
    SetFigure("pacing_drift_frames", drift);
}

}  // namespace

BENCHMARK(BM_Pacing)->Name("pacing")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
