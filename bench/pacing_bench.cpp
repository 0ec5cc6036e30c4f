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
        StartPresentLog(PacedFrames);
        RunPacedWorstFrames(PacedFrames);
        StopPresentLog();
        f = SummarisePresents(PresentLog());
        state.SetIterationTime(f.meanMs * f.intervals / 1e3);
    }
    state.counters["mean_ms"] = f.meanMs;
    state.counters["p99_ms"] = f.p99Ms;
    state.counters["max_ms"] = f.maxMs;
    state.counters["drift_frames"] = f.driftFrames;
    state.counters["slow_intervals"] = f.lateIntervals;
    state.counters["stalls"] = f.stalls;
    state.counters["lateness_p99_ms"] = f.latenessP99Ms;
    state.counters["input_to_present_p99_ms"] = f.inputToPresentP99Ms;
    SetFigure("pacing_mean_ms", f.meanMs);
    SetFigure("pacing_p99_ms", f.p99Ms);
    SetFigure("pacing_drift_frames", f.driftFrames);
}

}  // namespace

BENCHMARK(BM_Pacing)->Name("pacing")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
