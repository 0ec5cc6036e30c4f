/*
 * Times a start-up from the spawn of a fresh process to its first drawn frame, with parent and
 * child in one executable. The parent reads the clock, spawns itself with the child option and
 * waits on a pipe; the child starts up, draws one frame and prints its own clock reading. The
 * sample is the difference of the two readings, so both sides must read the same system-wide
 * clock. The child's exit code can still void a time it has already printed.
 */
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "figures.h"
#include "platform.h"
#include "platform/sdl/backend.h"
#include "samples.h"
#include "shell/shell.h"
#include "startup.h"
#include "worst_frame.h"

extern char** environ;

namespace {

constexpr int StartupRuns = 11;

// Nanoseconds from spawning a child to its first frame, or -1.
int64_t TimeOneStartup() {
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        return -1;
    }
    // readlink writes no terminator; the size passed above leaves room for this one.
    self[length] = '\0';
    int out[2];
    if (pipe(out) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char option[32];
    std::snprintf(option, sizeof option, "%s", StartupChildOption);
    char* argv[] = {self, option, nullptr};
    pid_t child = 0;
    const int64_t spawned = MonotonicNs();
    const int failed = posix_spawn(&child, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the write end still open, a child that died without a reply would
    // leave fscanf waiting for ever.
    close(out[1]);
    int64_t ready = -1;
    if (failed == 0) {
        FILE* reply = fdopen(out[0], "r");
        if (std::fscanf(reply, "ready %" SCNd64, &ready) != 1) {
            ready = -1;
        }
        std::fclose(reply);
        int status = 0;
        waitpid(child, &status, 0);
        // A child that printed its time but then found no music playing exits with 1, and its time
        // is dropped here.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ready = -1;
        }
    } else {
        close(out[0]);
    }
    return ready < 0 ? -1 : ready - spawned;
}

void BM_Startup(benchmark::State& state) {
    std::vector<double> millis;
    for (auto _ : state) {
        const int64_t ns = TimeOneStartup();
        if (ns < 0) {
            state.SkipWithError("the start-up child failed");
            return;
        }
        state.SetIterationTime(static_cast<double>(ns) / 1e9);
        millis.push_back(static_cast<double>(ns) / 1e6);
    }
    const double median = Quantile(millis, 0.5);
    state.counters["median_ms"] = median;
    // Quantile has sorted millis, so the last element is the longest run; before that call it
    // would be the latest one.
    state.counters["max_ms"] = millis.back();
    SetFigure("startup_ms", median);
}

}  // namespace

void ChooseHeadlessDrivers() {
    // The final 1 replaces a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

int RunStartupChild() {
    ChooseHeadlessDrivers();
    if (InitPlatform() != 0) {
        return 1;
    }
    StartUp();
    // The first frame of the loop, drawn and ready for its present.
    UpdateFrame(0);
    // Read before the printing and the shutdown, so neither counts as start-up time.
    const int64_t ready = MonotonicNs();
    std::printf("ready %" PRId64 "\n", ready);
    std::fflush(stdout);
    // The first frame counts only with the title's music already playing:
    // the sounds decoded later are those it does not need.
    const bool musicPlaying = resources.bgmTitle.handle >= 0 && Mix_Playing(-1) == 1;
    ShutdownPlatform();
    if (!musicPlaying) {
        std::fprintf(stderr, "pyroskip-bench: the first frame came without the title's music\n");
        return 1;
    }
    return 0;
}

BENCHMARK(BM_Startup)
    ->Name("startup")
    ->Iterations(StartupRuns)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
