// Present intervals, lateness against the schedule and input latency in the
// real X11 window under Xvfb.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "figures.h"
#include "paced_frames.h"
#include "platform.h"
#include "platform/sdl/backend.h"
#include "present_log.h"
#include "shell/shell.h"
#include "window_run.h"
#include "worst_frame.h"

extern char** environ;

namespace {

// Read when BM_Window runs, so SetWindowSeconds has to be called before that. At 60 frames a
// second, 50 seconds make 3000 presents.
int windowSeconds = 50;

// A running child: its holder has to wait for `pid`, while ReadReport reads `out` to its end and
// closes it.
struct Spawned {
    pid_t pid;
    int out;  // its stdout, or for Xvfb the -displayfd pipe
};

// Waits for the process so that no zombie is left. A pid of 0 means nothing was started and must
// not get further: kill(0, ...) would signal the bench's own process group.
void Reap(pid_t pid, bool terminate) {
    if (pid <= 0) {
        return;
    }
    if (terminate) {
        kill(pid, SIGTERM);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

}  // namespace

// Xvfb on a free display it picks itself; the display number, or -1.
int StartXvfb(pid_t* xvfb) {
    // A failed pipe leaves *xvfb as it was, so the caller sets it to 0 first. After a successful
    // spawn -1 can still be returned, with *xvfb set: the server runs but gave no number, and the
    // caller has to end it.
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // The child inherits the write end under the same descriptor number, so that number can be
    // passed as text. Only the read end is closed in the child.
    std::string fd = std::to_string(fds[1]);
    const char* args[] = {"Xvfb",        "-displayfd", fd.c_str(), "-screen", "0",
                          "1024x768x24", "-nolisten",  "tcp",      nullptr};
    const int failed =
        posix_spawnp(xvfb, "Xvfb", &actions, nullptr, const_cast<char**>(args), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Once the server holds the only write end, its death ends the read below at once instead of
    // after the poll's timeout.
    close(fds[1]);
    if (failed != 0) {
        close(fds[0]);
        *xvfb = 0;
        return -1;
    }
    // The number, then a newline in a write of its own: closing the pipe
    // before that would fail the server.
    char number[16] = {};
    // At most 15 bytes are read into the 16, so the text stays terminated for strchr and strtol.
    // With "99" and the newline in separate writes, got goes from 0 to 2 to 3 and the loop ends.
    // Each wait for more bytes is at most ten seconds.
    size_t got = 0;
    pollfd ready = {fds[0], POLLIN, 0};
    while (got < sizeof number - 1 && std::strchr(number, '\n') == nullptr &&
           poll(&ready, 1, 10'000) == 1) {
        const ssize_t more = read(fds[0], number + got, sizeof number - 1 - got);
        if (more <= 0) {
            break;
        }
        got += static_cast<size_t>(more);
    }
    close(fds[0]);
    char* end = nullptr;
    const long display = std::strtol(number, &end, 10);
    // strtol leaves end at the start when it found no digits, which covers a timeout and a server
    // that exited early.
    return end == number ? -1 : static_cast<int>(display);
}

namespace {

// The environment with the display set to ours, the dummy audio driver,
// and no video driver chosen.
std::vector<std::string> ChildEnvironment(int display) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // rfind from position 0 can match only at the start, so this is a prefix test. The
        // inherited entries are dropped, not just followed by ours, because a lookup could find
        // the earlier of two entries with one name.
        const bool ours =
            entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
            entry.rfind("SDL_VIDEODRIVER=", 0) == 0 || entry.rfind("SDL_AUDIODRIVER=", 0) == 0;
        if (!ours) {
            env.push_back(entry);
        }
    }
    env.push_back("DISPLAY=:" + std::to_string(display));
    env.push_back("SDL_AUDIODRIVER=dummy");
    return env;
}

}  // namespace

// On true the caller owns both the process, to be waited for, and the read end in *out, to be
// closed. On false there is nothing to wait for or close.
bool SpawnBenchChild(int display, const char* option, const char* argument, pid_t* pid, int* out) {
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    int fds[2];
    if (length <= 0 || pipe(fds) != 0) {
        return false;
    }
    self[length] = '\0';
    std::vector<std::string> env = ChildEnvironment(display);
    // These pointers lead into the strings of env, so env must neither change nor go away before
    // the spawn.
    std::vector<char*> envp;
    for (std::string& entry : env) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    // argv takes pointers to writable characters, hence the copies of the two constant texts.
    std::string optionText = option;
    std::string argumentText = argument;
    char* argv[] = {self, optionText.data(), argumentText.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const int failed = posix_spawn(pid, self, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The reader takes end of file as the end of the report, and that comes only when no write end
    // is left open, this one included.
    close(fds[1]);
    if (failed != 0) {
        close(fds[0]);
        return false;
    }
    *out = fds[0];
    return true;
}

namespace {

bool SpawnChild(int display, int frames, Spawned* child) {
    return SpawnBenchChild(display, WindowChildOption, std::to_string(frames).c_str(), &child->pid,
                           &child->out);
}

// The child's report: one line per present, then its renderer.
bool ReadReport(int out, std::vector<PresentRecord>* log, std::string* renderer) {
    // The stream takes over the descriptor: fclose below closes `out` too.
    FILE* report = fdopen(out, "r");
    char line[256];
    // Reads until the child closes its end, so the child never stays blocked on a full pipe. Lines
    // of neither form are passed over.
    while (std::fgets(line, sizeof line, report) != nullptr) {
        PresentRecord r = {};
        // sscanf's %d needs an int to write to, so the flag goes through one on its way to the
        // bool.
        int reanchored = 0;
        char name[64];
        if (std::sscanf(line, "present %" SCNd64 " %" SCNd64 " %" SCNd64 " %" SCNd64 " %d",
                        &r.polledNs, &r.calledNs, &r.returnedNs, &r.deadlineNs, &reanchored) == 5) {
            r.reanchored = reanchored != 0;
            log->push_back(r);
        } else if (std::sscanf(line, "renderer %63s", name) == 1) {
            *renderer = name;
        }
    }
    std::fclose(report);
    return !log->empty();
}

// Runs server, child and report in turn for an iteration, and turns the log into counters and
// figures afterwards. Each early return has to end whatever was started by then.
void BM_Window(benchmark::State& state) {
    const int frames = windowSeconds * 60;
    std::vector<PresentRecord> log;
    std::string renderer = "?";
    for (auto _ : state) {
        pid_t xvfb = 0;
        const int display = StartXvfb(&xvfb);
        if (display < 0) {
            // The server may be running although it gave no display number; with no server the pid
            // is 0 and Reap does nothing.
            Reap(xvfb, true);
            state.SkipWithError("cannot start Xvfb (tools/install-deps.sh --test installs it)");
            return;
        }
        Spawned child = {0, -1};
        if (!SpawnChild(display, frames, &child)) {
            Reap(xvfb, true);
            state.SkipWithError("cannot start the window child");
            return;
        }
        log.clear();
        const bool reported = ReadReport(child.out, &log, &renderer);
        int status = 0;
        // The child is waited for before the server is ended, so that it still has its display
        // while it shuts down.
        waitpid(child.pid, &status, 0);
        Reap(xvfb, true);
        if (!reported || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the window child failed");
            return;
        }
        // ReadReport returned true, so the log has a first and a last record. The time runs
        // between their present calls: 3000 presents span 2999 intervals, and start-up and warm-up
        // stay out.
        state.SetIterationTime(static_cast<double>(log.back().calledNs - log.front().calledNs) /
                               1e9);
    }
    const PresentFigures f = SummarisePresents(log);
    state.SetLabel(renderer);
    state.counters["mean_ms"] = f.meanMs;
    state.counters["mean_steady_ms"] = f.meanSteadyMs;
    state.counters["p99_ms"] = f.p99Ms;
    state.counters["max_ms"] = f.maxMs;
    state.counters["late_intervals"] = f.lateIntervals;
    state.counters["stalls"] = f.stalls;
    state.counters["lateness_p99_ms"] = f.latenessP99Ms;
    state.counters["lateness_max_ms"] = f.latenessMaxMs;
    state.counters["input_median_ms"] = f.inputToPresentMedianMs;
    state.counters["input_p99_ms"] = f.inputToPresentP99Ms;
    state.counters["present_call_median_ms"] = f.presentCallMedianMs;
    state.counters["present_call_p99_ms"] = f.presentCallP99Ms;
    SetFigure("window_present_mean_ms", f.meanMs);
    SetFigure("window_present_p99_ms", f.p99Ms);
    SetFigure("window_late_share", f.lateShare);
    SetFigure("window_lateness_p99_ms", f.latenessP99Ms);
    SetFigure("input_to_present_p99_ms", f.inputToPresentP99Ms);
}

}  // namespace

void SetWindowSeconds(int seconds) {
    windowSeconds = seconds;
}

// The order matters: the worst frame can be looked for only after StartUp, and the log starts only
// after the warm-up. If the game never reaches that frame, the exit code of 1 makes the parent
// skip the benchmark.
int RunWindowChild(int frames) {
    if (InitPlatform() != 0) {
        return 1;
    }
    StartUp();
    if (!ReachWorstFrame()) {
        ShutdownPlatform();
        return 1;
    }
    // A second for the window to be mapped and shown and for the schedule to
    // learn how long a frame takes.
    RunPacedWorstFrames(60);
    StartPresentLog(frames);
    RunPacedWorstFrames(frames);
    StopPresentLog();
    // Printed only after the last measured frame, so that formatting and a full pipe cannot delay
    // a present.
    for (const PresentRecord& r : PresentLog()) {
        std::printf("present %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 " %d\n", r.polledNs,
                    r.calledNs, r.returnedNs, r.deadlineNs, r.reanchored ? 1 : 0);
    }
    SDL_RendererInfo info;
    // SDL numbers windows from 1, so this finds the first window created in the process. If it has
    // no renderer, no line is printed and the parent's label stays "?".
    SDL_Renderer* renderer = SDL_GetRenderer(SDL_GetWindowFromID(1));
    if (renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0) {
        std::printf("renderer %s\n", info.name);
    }
    std::fflush(stdout);
    ShutdownPlatform();
    return 0;
}

BENCHMARK(BM_Window)->Name("window")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
