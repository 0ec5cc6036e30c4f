/*
 * Times each SDL_RenderPresent that passes through the wrapper and turns the recorded times into
 * statistics. The bench marks its input poll, the wrapper pairs the latest mark with the next
 * present, and SummarisePresents works on the finished log. The recording flag, last poll time and
 * record buffer are plain globals without a lock.
 */
#include "present_log.h"

#include "platform/sdl/backend.h"
#include "samples.h"

namespace {

constexpr double FrameMs = 1000.0 / 60.0;
constexpr double LateIntervalMs = 17.5;

bool recording = false;
int64_t lastPollNs = 0;
std::vector<PresentRecord> records;

double Ms(int64_t ns) {
    return static_cast<double>(ns) / 1e6;
}

}  // namespace

extern "C" {

void __real_SDL_RenderPresent(SDL_Renderer* renderer);

void __wrap_SDL_RenderPresent(SDL_Renderer* renderer) {
    const int64_t called = MonotonicNs();
    // The schedule has just counted the frame whose deadline this is, or,
    // more than a frame late, started afresh at this very moment.
    const bool reanchored = framePacer.framesDone == 0 && !records.empty();
    // After a stall the old schedule is carried on from the last record: its deadline plus one
    // frame.
    const int64_t deadline = reanchored ? records.back().deadlineNs + FrameNs
                                        : PacerDeadline(framePacer, framePacer.framesDone);
    __real_SDL_RenderPresent(renderer);
    // The size check keeps push_back within the reserved room, so it never reallocates between two
    // timed presents.
    if (recording && records.size() < records.capacity()) {
        records.push_back({lastPollNs, called, MonotonicNs(), deadline, reanchored});
    }
}

}  // extern "C"

// Clearing also makes the first record count as not reanchored, since that needs an earlier
// record.
void StartPresentLog(int capacity) {
    records.clear();
    records.reserve(static_cast<size_t>(capacity));
    recording = true;
}

void StopPresentLog() {
    recording = false;
}

const std::vector<PresentRecord>& PresentLog() {
    return records;
}

void MarkInputPoll(int64_t nowNs) {
    lastPollNs = nowNs;
}

// With fewer than two presents there is no interval to divide by, so all figures stay zero.
PresentFigures SummarisePresents(const std::vector<PresentRecord>& log) {
    PresentFigures f = {};
    if (log.size() < 2) {
        return f;
    }
    std::vector<double> intervals;
    std::vector<double> lateness;
    std::vector<double> inputToPresent;
    std::vector<double> presentCall;
    double steadyMs = 0.0;
    int steady = 0;
    for (size_t i = 0; i < log.size(); ++i) {
        if (i > 0) {
            intervals.push_back(Ms(log[i].calledNs - log[i - 1].calledNs));
            f.lateIntervals += intervals.back() > LateIntervalMs ? 1 : 0;
            // An interval that ends in a reanchored present contains the stall itself and is left
            // out of the steady mean.
            if (!log[i].reanchored) {
                steadyMs += intervals.back();
                ++steady;
            }
        }
        lateness.push_back(Ms(log[i].calledNs - log[i].deadlineNs));
        inputToPresent.push_back(Ms(log[i].calledNs - log[i].polledNs));
        presentCall.push_back(Ms(log[i].returnedNs - log[i].calledNs));
        f.stalls += log[i].reanchored ? 1 : 0;
    }
    const double totalMs = Ms(log.back().calledNs - log.front().calledNs);
    f.intervals = static_cast<int>(intervals.size());
    f.meanMs = totalMs / f.intervals;
    f.meanSteadyMs = steady > 0 ? steadyMs / steady : 0.0;
    // 600 presents make 599 intervals; if they span 10000 ms, that is 600 frames of time, a drift
    // of 1.
    f.driftFrames = totalMs / FrameMs - f.intervals;
    f.p99Ms = Quantile(intervals, 0.99);
    f.maxMs = intervals.back();
    f.lateShare = static_cast<double>(f.lateIntervals) / f.intervals;
    f.latenessP99Ms = Quantile(lateness, 0.99);
    f.latenessMaxMs = lateness.back();
    f.inputToPresentMedianMs = Quantile(inputToPresent, 0.5);
    f.inputToPresentP99Ms = Quantile(inputToPresent, 0.99);
    f.presentCallMedianMs = Quantile(presentCall, 0.5);
    f.presentCallP99Ms = Quantile(presentCall, 0.99);
    return f;
}
