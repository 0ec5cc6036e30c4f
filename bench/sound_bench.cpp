// From a key press to its sound, and the mixer's underruns in a level-5
// game, in the real X11 window under Xvfb. The child presses confirm on the
// title at random moments from a thread of its own, as a keyboard would; the
// frame that takes the press starts the battle music. Every start of a sound
// is seen from outside the game's code (--wrap=Mix_PlayChannel), and an
// effect on its channel tells when the mixer first mixed it: the sound leaves
// the callback then, and reaches the speaker a device buffer later.
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "figures.h"
#include "platform.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/front_link.h"
#include "resources.h"
#include "samples.h"
#include "screens.h"
#include "shell/shell.h"
#include "window_run.h"

namespace {

constexpr int Presses = 40;
int benchBuffer = 0;
constexpr int GameSeconds = 60;

// Set by the pressing thread, then by the frame's sound request, then by
// the mixer's thread.
std::atomic<int64_t> pressNs{0};
std::atomic<int64_t> requestNs{0};
std::atomic<int> requestChannel{-1};
std::atomic<int64_t> mixedNs{0};
int64_t pollNs = 0;
int64_t requestPollNs = 0;

void SeeMix(int channel, void*, int, void*) {
    if (channel == requestChannel.load() && mixedNs.load() == 0) {
        mixedNs.store(MonotonicNs());
    }
}

}  // namespace

extern "C" {

int __real_Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops);

int __wrap_Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    // The first sound asked for after a press is its own. The game names
    // its channel; the effect goes on before the sound, so that the very
    // first mix is seen (starting a channel that still plays takes its
    // effects away, so that one gets it after).
    const bool measured = pressNs.load() != 0 && requestNs.load() == 0 && channel >= 0;
    const bool before = measured && Mix_Playing(channel) == 0;
    if (measured) {
        requestPollNs = pollNs;
        requestChannel.store(channel);
        requestNs.store(MonotonicNs());
    }
    if (before) {
        Mix_RegisterEffect(channel, SeeMix, nullptr, nullptr);
    }
    const int played = __real_Mix_PlayChannel(channel, chunk, loops);
    if (measured && !before) {
        Mix_RegisterEffect(channel, SeeMix, nullptr, nullptr);
    }
    return played;
}

}  // extern "C"

namespace {

void PushKey(Uint32 type, SDL_Keycode key, SDL_Scancode scancode) {
    SDL_Event event = {};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = scancode;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

struct SoundReport {
    std::vector<double> pressToSoundMs;
    std::vector<double> pollToSoundMs;
    std::vector<double> requestToMixMs;
    int underruns;
    int rate;
    int bufferFrames;
};

bool ReadSoundReport(int out, SoundReport* report) {
    FILE* lines = fdopen(out, "r");
    char line[256];
    bool done = false;
    while (std::fgets(line, sizeof line, lines) != nullptr) {
        double press = 0;
        double poll = 0;
        double mix = 0;
        if (std::sscanf(line, "sound %lf %lf %lf", &press, &poll, &mix) == 3) {
            report->pressToSoundMs.push_back(press);
            report->pollToSoundMs.push_back(poll);
            report->requestToMixMs.push_back(mix);
        } else if (std::sscanf(line, "device %d %d %d", &report->rate, &report->bufferFrames,
                               &report->underruns) == 3) {
            done = true;
        }
    }
    std::fclose(lines);
    return done && !report->pressToSoundMs.empty();
}

void BM_Sound(benchmark::State& state) {
    SoundReport report = {};
    for (auto _ : state) {
        pid_t xvfb = 0;
        const int display = StartXvfb(&xvfb);
        if (display < 0) {
            if (xvfb > 0) {
                kill(xvfb, SIGTERM);
                waitpid(xvfb, nullptr, 0);
            }
            state.SkipWithError("cannot start Xvfb (tools/install-deps.sh --test installs it)");
            return;
        }
        pid_t child = 0;
        int out = -1;
        const int64_t started = MonotonicNs();
        bool reported = false;
        int status = 0;
        if (SpawnBenchChild(display, SoundChildOption, std::to_string(benchBuffer).c_str(), &child,
                            &out)) {
            reported = ReadSoundReport(out, &report);
            waitpid(child, &status, 0);
        }
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
        if (!reported || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the sound child failed");
            return;
        }
        state.SetIterationTime(static_cast<double>(MonotonicNs() - started) / 1e9);
    }
    const double median = Quantile(report.pressToSoundMs, 0.5);
    const double p99 = Quantile(report.pressToSoundMs, 0.99);
    state.counters["presses"] = static_cast<double>(report.pressToSoundMs.size());
    state.counters["press_median_ms"] = median;
    state.counters["press_p99_ms"] = p99;
    state.counters["poll_median_ms"] = Quantile(report.pollToSoundMs, 0.5);
    state.counters["poll_p99_ms"] = Quantile(report.pollToSoundMs, 0.99);
    // Under one buffer when each sound goes into the next buffer the device
    // takes.
    state.counters["request_to_mix_max_ms"] = Quantile(report.requestToMixMs, 1.0);
    state.counters["buffer_ms"] = 1000.0 * report.bufferFrames / report.rate;
    state.counters["rate"] = report.rate;
    state.counters["buffer_frames"] = report.bufferFrames;
    state.counters["underruns"] = report.underruns;
    SetFigure("press_to_sound_ms", median);
    SetFigure("press_to_sound_p99_ms", p99);
    SetFigure("sound_after_poll_ms", Quantile(report.pollToSoundMs, 0.5));
    SetFigure("sound_after_poll_p99_ms", Quantile(report.pollToSoundMs, 0.99));
    SetFigure("audio_underruns", report.underruns);
}

// Presses confirm at random moments, as long as the loop wants them.
void PressAtRandom(std::atomic<bool>* stop) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pauseMs(150, 350);
    while (!stop->load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs(random)));
        if (stop->load() || pressNs.load() != 0) {
            continue;
        }
        pressNs.store(MonotonicNs());
        PushKey(SDL_KEYDOWN, SDLK_z, SDL_SCANCODE_Z);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        PushKey(SDL_KEYUP, SDLK_z, SDL_SCANCODE_Z);
    }
}

// One frame of the game's loop, with `bits` in place of the input where
// given; false once the window is to close.
bool LoopFrame(const uint32_t* bits) {
    if (HandleMessages() != 0 || EscapeHeld()) {
        return false;
    }
    pollNs = MonotonicNs();
    const uint32_t polled = PollInputWord();
    UpdateFrame(bits != nullptr ? *bits : polled);
    Present();
    return true;
}

}  // namespace

void SetSoundBenchBuffer(int frames) {
    benchBuffer = frames;
}

int RunSoundChild(int bufferFrames) {
    if (bufferFrames > 0) {
        // Never written: this run read no settings file.
        PlayerSettings settings = CurrentSettings();
        settings.audioBuffer = bufferFrames;
        ChangeSettings(settings);
    }
    if (InitPlatform() != 0) {
        return 1;
    }
    StartUp();
    // A second on the title before the first press.
    for (int frame = 0; frame < 60; ++frame) {
        LoopFrame(nullptr);
    }
    std::atomic<bool> stop{false};
    std::thread presser(PressAtRandom, &stop);
    int measured = 0;
    int64_t waitedFrames = 0;
    while (measured < Presses && waitedFrames < 60 * 60) {
        if (!LoopFrame(nullptr)) {
            break;
        }
        ++waitedFrames;
        if (mixedNs.load() == 0 || currentScreen != Play) {
            continue;
        }
        const double buffer = 1000.0 * SoundDeviceFacts().bufferFrames / SoundDeviceFacts().rate;
        std::printf("sound %.4f %.4f %.4f\n", (mixedNs.load() - pressNs.load()) / 1e6 + buffer,
                    (mixedNs.load() - requestPollNs) / 1e6 + buffer,
                    (mixedNs.load() - requestNs.load()) / 1e6);
        ++measured;
        // Back to the title and its music, as after a game.
        StopSoundHandle(resources.bgmBattle);
        requestNs.store(-1);
        PlaySoundHandle(resources.bgmTitle, PlayLoop);
        currentScreen = Title;
        requestChannel.store(-1);
        mixedNs.store(0);
        requestNs.store(0);
        pressNs.store(0);
    }
    stop.store(true);
    presser.join();
    // A level-5 game with AUTO, from the title as a player starts it.
    const AudioFacts before = SoundDeviceFacts();
    for (int frame = 0; frame < GameSeconds * 60; ++frame) {
        const uint32_t* bits = nullptr;
        if (frame < LevelFiveScriptLength) {
            bits = &LevelFiveScript[frame];
        }
        if (!LoopFrame(bits)) {
            break;
        }
    }
    const AudioFacts after = SoundDeviceFacts();
    std::printf("device %d %d %d\n", after.rate, after.bufferFrames,
                after.underruns - before.underruns);
    std::fflush(stdout);
    ShutdownPlatform();
    return 0;
}

BENCHMARK(BM_Sound)->Name("sound")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
