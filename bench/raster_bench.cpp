// The drawing of the worst-case frame alone, replayed from its calls, against
// the floor: a plain memory fill of as many pixels as the frame writes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "figures.h"
#include "platform/core/raster.h"
#include "recorded_calls.h"
#include "samples.h"
#include "worst_frame.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int RasterIterations = 2000;
constexpr int ScreenPixels = ScreenWidth * ScreenHeight;

struct RecordedFrame {
    bool ready;
    bool sameAsFrame;
    std::vector<DrawCall> calls;
    uint64_t pixels;
};

RecordedFrame recorded = {};

void RecordWorstFrame() {
    RestoreWorstFrame();
    if (!RecordFrameCalls(RunWorstFrame, &recorded.calls)) {
        return;
    }
    static uint32_t drawn[ScreenPixels];
    std::memcpy(drawn, framebuffer.pixels, sizeof drawn);
    ReplayCalls(recorded.calls);
    // The replay must be that frame's drawing, pixel for pixel; the calls log
    // keeps 24 bits of each colour.
    recorded.sameAsFrame = true;
    for (int i = 0; i < ScreenPixels; ++i) {
        if (((drawn[i] ^ framebuffer.pixels[i]) & 0xFFFFFFu) != 0) {
            recorded.sameAsFrame = false;
            break;
        }
    }
    recorded.pixels = CountWrittenPixels(recorded.calls);
    recorded.ready = true;
}

// Into the framebuffer itself, whole screens first, then the rest: the
// widest stores memset can make, on the memory the drawing uses.
void FillFloor(uint64_t pixels) {
    for (; pixels >= ScreenPixels; pixels -= ScreenPixels) {
        std::memset(framebuffer.pixels, 0x5A, sizeof framebuffer.pixels);
        benchmark::ClobberMemory();
    }
    std::memset(framebuffer.pixels, 0x5A, pixels * sizeof(uint32_t));
    benchmark::ClobberMemory();
}

void BM_Raster(benchmark::State& state) {
    if (!recorded.ready) {
        RecordWorstFrame();
    }
    if (!recorded.ready || !recorded.sameAsFrame) {
        state.SkipWithError("the recorded calls do not redraw the frame");
        return;
    }
    std::vector<double> rasterMs;
    std::vector<double> floorMs;
    rasterMs.reserve(RasterIterations);
    floorMs.reserve(RasterIterations);
    ReplayCalls(recorded.calls);
    FillFloor(recorded.pixels);
    // Drawing and floor take turns, so that both see the same machine load.
    for (auto _ : state) {
        const auto start = Clock::now();
        ReplayCalls(recorded.calls);
        benchmark::ClobberMemory();
        const auto drawn = Clock::now();
        FillFloor(recorded.pixels);
        const auto filled = Clock::now();
        const double seconds = std::chrono::duration<double>(drawn - start).count();
        state.SetIterationTime(seconds);
        rasterMs.push_back(seconds * 1e3);
        floorMs.push_back(std::chrono::duration<double>(filled - drawn).count() * 1e3);
    }
    const double raster = Quantile(rasterMs, 0.5);
    const double floor = Quantile(floorMs, 0.5);
    state.counters["calls"] = static_cast<double>(recorded.calls.size());
    state.counters["mpixels"] = static_cast<double>(recorded.pixels) / 1e6;
    state.counters["median_ms"] = raster;
    state.counters["floor_ms"] = floor;
    state.counters["ratio"] = raster / floor;
    SetFigure("raster_ms", raster);
    SetFigure("fill_floor_ms", floor);
    SetFigure("raster_floor_ratio", raster / floor);
}

}  // namespace

BENCHMARK(BM_Raster)
    ->Name("raster")
    ->Iterations(RasterIterations)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
