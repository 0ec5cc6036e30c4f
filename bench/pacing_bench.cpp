// The window's 60 Hz schedule against the real clock on SDL's offscreen
// driver, presenting the worst-case frame 600 times: intervals between the
// present calls, their lateness against the schedule, and how far the last
// lies from the first plus 599 frames of exactly 1/60 s.
#include <benchmark/benchmark.h>

#include "figures.h"
#include "paced_frames.h"
#include "present_log.h"

namespace {

constexpr int PacedFrames = 600;

void BM_Pacing(benchmark::State& state) {
    PresentFigures f = {};
    for (auto _ : state) {
        // A second for the schedule to learn how long a frame takes.
        RunPacedWorstFrames(60);
        StartPresentLog(PacedFrames);
        RunPacedWorstFrames(PacedFrames);
        StopPresentLog();
        f = SummarisePresents(PresentLog());
        state.SetIterationTime(f.meanMs * f.intervals / 1e3);
    }
    state.counters["mean_ms"] = f.meanMs;
    state.counters["mean_steady_ms"] = f.meanSteadyMs;
    state.counters["p99_ms"] = f.p99Ms;
    state.counters["max_ms"] = f.maxMs;
    state.counters["drift_frames"] = f.driftFrames;
    state.counters["slow_intervals"] = f.lateIntervals;
    state.counters["stalls"] = f.stalls;
    state.counters["lateness_p99_ms"] = f.latenessP99Ms;
    state.counters["input_median_ms"] = f.inputToPresentMedianMs;
    state.counters["input_p99_ms"] = f.inputToPresentP99Ms;
    state.counters["present_call_median_ms"] = f.presentCallMedianMs;
    SetFigure("pacing_mean_ms", f.meanMs);
    SetFigure("pacing_p99_ms", f.p99Ms);
    SetFigure("pacing_drift_frames", f.driftFrames);
}

}  // namespace

BENCHMARK(BM_Pacing)->Name("pacing")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
