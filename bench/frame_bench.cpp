// The worst-case frame: the game's logic and all its drawing into the
// framebuffer, with no calls log and no present.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "alloc_count.h"
#include "figures.h"
#include "samples.h"
#include "worst_frame.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int FrameIterations = 2000;

void BM_Frame(benchmark::State& state) {
    std::vector<double> millis;
    millis.reserve(FrameIterations);
    // The first frame after a restore warms the caches; it is not counted.
    RestoreWorstFrame();
    RunWorstFrame();
    uint64_t allocations = 0;
    for (auto _ : state) {
        RestoreWorstFrame();
        StartCountingAllocations();
        const auto start = Clock::now();
        RunWorstFrame();
        const auto end = Clock::now();
        allocations += StopCountingAllocations();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        millis.push_back(seconds * 1e3);
    }
    const double frames = static_cast<double>(millis.size());
    const double median = Quantile(millis, 0.5);
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = Quantile(millis, 0.99);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["bombs_in_flight"] = WorstFrameBombsInFlight();
    SetFigure("frame_ms", median);
    SetFigure("allocs_per_frame", static_cast<double>(allocations) / frames);
}

}  // namespace

BENCHMARK(BM_Frame)
    ->Name("frame")
    ->Iterations(FrameIterations)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
