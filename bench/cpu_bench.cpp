// The game's own CPU time (user and system, all its threads) in the real X11
// window under Xvfb: 20 seconds each on the title, in a level-5 game with
// AUTO, and paused; and its resident memory during that game.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "figures.h"
#include "platform.h"
#include "platform/sdl/backend.h"
#include "shell/shell.h"
#include "window_run.h"

const uint32_t LevelFiveScript[] = {
    BitRight, 0, BitRight, 0, BitRight, 0, BitRight, 0, BitUp, BitAuto | BitConfirm,
};
const int LevelFiveScriptLength = sizeof LevelFiveScript / sizeof LevelFiveScript[0];

namespace {

constexpr int MeasuredSeconds = 20;

// utime + stime of a process, in clock ticks, and its resident set in kB.
bool ReadUsage(pid_t pid, long long* ticks, long long* residentKb) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    FILE* stat = std::fopen(path, "r");
    if (stat == nullptr) {
        return false;
    }
    char line[1024];
    const bool read = std::fgets(line, sizeof line, stat) != nullptr;
    std::fclose(stat);
    // The fields after the command's name, which ends with the last ')'.
    const char* rest = read ? std::strrchr(line, ')') : nullptr;
    long long utime = 0;
    long long stime = 0;
    long long rssPages = 0;
    if (rest == nullptr ||
        std::sscanf(rest + 2,
                    "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lld %lld %*d %*d %*d %*d "
                    "%*d %*d %*u %*u %lld",
                    &utime, &stime, &rssPages) != 3) {
        return false;
    }
    *ticks = utime + stime;
    *residentKb = rssPages * (sysconf(_SC_PAGESIZE) / 1024);
    return true;
}

// The share of a core the child used over the measured seconds, once it
// said it was ready; -1 on failure.
double MeasureChild(const char* mode, double* residentMb) {
    pid_t xvfb = 0;
    const int display = StartXvfb(&xvfb);
    if (display < 0) {
        if (xvfb > 0) {
            kill(xvfb, SIGTERM);
            waitpid(xvfb, nullptr, 0);
        }
        return -1;
    }
    pid_t child = 0;
    int out = -1;
    double percent = -1;
    if (SpawnBenchChild(display, CpuChildOption, mode, &child, &out)) {
        FILE* report = fdopen(out, "r");
        char line[64];
        long long before = 0;
        long long after = 0;
        long long residentKb = 0;
        if (std::fgets(line, sizeof line, report) != nullptr &&
            std::strncmp(line, "ready", 5) == 0 && ReadUsage(child, &before, &residentKb)) {
            sleep(MeasuredSeconds);
            if (ReadUsage(child, &after, &residentKb)) {
                percent = 100.0 * static_cast<double>(after - before) /
                          static_cast<double>(sysconf(_SC_CLK_TCK)) / MeasuredSeconds;
                *residentMb = static_cast<double>(residentKb) / 1024.0;
            }
        }
        // SDL turns SIGTERM into a quit request: the game ends as after Escape.
        kill(child, SIGTERM);
        std::fclose(report);
        waitpid(child, nullptr, 0);
    }
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    return percent;
}

void RunCpuCase(benchmark::State& state, const char* mode, const char* figure) {
    double percent = -1;
    double residentMb = 0;
    for (auto _ : state) {
        percent = MeasureChild(mode, &residentMb);
        if (percent < 0) {
            state.SkipWithError("the window child failed (is Xvfb installed?)");
            return;
        }
        state.SetIterationTime(MeasuredSeconds);
    }
    state.counters["cpu_percent"] = percent;
    state.counters["rss_mb"] = residentMb;
    SetFigure(figure, percent);
    if (std::strcmp(mode, "play") == 0) {
        SetFigure("rss_mb", residentMb);
    }
}

void BM_CpuTitle(benchmark::State& state) {
    RunCpuCase(state, "title", "cpu_title_percent");
}

void BM_CpuPlay(benchmark::State& state) {
    RunCpuCase(state, "play", "cpu_play_percent");
}

void BM_CpuPaused(benchmark::State& state) {
    RunCpuCase(state, "paused", "cpu_paused_percent");
}

void PushKey(SDL_Keycode key, SDL_Scancode scancode) {
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = scancode;
    SDL_PushEvent(&event);
}

}  // namespace

// The game's own loop in the window; input from the script where there is
// one. "ready" once the case is under way; it ends on SIGTERM.
int RunCpuChild(const char* mode) {
    if (InitPlatform() != 0) {
        return 1;
    }
    StartUp();
    const bool play = std::strcmp(mode, "play") == 0;
    const int settleFrames = 60;
    int frame = 0;
    bool ready = false;
    while (HandleMessages() == 0 && !EscapeHeld()) {
        uint32_t bits = PollInputWord();
        if (play && frame < LevelFiveScriptLength) {
            bits = LevelFiveScript[frame];
        }
        UpdateFrame(bits);
        Present();
        // Paused, the game's loop stands still as the window session's does:
        // no frame runs until the pause ends.
        bool quit = false;
        while (!quit && WindowStandingStill()) {
            quit = ServeStandstillStep() != 0;
        }
        if (quit) {
            break;
        }
        if (++frame == settleFrames && !ready) {
            ready = true;
            if (std::strcmp(mode, "paused") == 0) {
                PushKey(SDLK_p, SDL_SCANCODE_P);
            }
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }
    ShutdownPlatform();
    return 0;
}

BENCHMARK(BM_CpuTitle)->Name("cpu_title")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_CpuPlay)->Name("cpu_play")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_CpuPaused)
    ->Name("cpu_paused")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
