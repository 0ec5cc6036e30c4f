// Plays an input script on the headless platform, as the runner does, and
// writes the run as a replay on stdout: the whole run, or with --kept the
// last finished game with its run-up, as the window keeps it.
// usage: pyroskip-record-replay --seed N --input SCRIPT [--kept]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/frame/frame_calls.h"
#include "platform/headless/headless.h"
#include "replay/frame_step.h"
#include "replay/replay_run.h"
#include "shell/shell.h"
#include "sim/input_script.h"

int main(int argc, char** argv) {
    uint32_t seed = 0;
    const char* scriptPath = nullptr;
    bool kept = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (std::strcmp(argv[i], "--input") == 0 && i + 1 < argc) {
            scriptPath = argv[++i];
        } else if (std::strcmp(argv[i], "--kept") == 0) {
            kept = true;
        } else {
            std::fprintf(stderr,
                         "usage: pyroskip-record-replay --seed N --input SCRIPT [--kept]\n");
            return 2;
        }
    }
    std::ifstream file(scriptPath != nullptr ? scriptPath : "", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    InputScript script{};
    int line = 0;
    std::string reason;
    if (!file || !ParseInputScript(text.str(), &script, &line, &reason)) {
        std::fprintf(stderr, "pyroskip-record-replay: bad script: line %d: %s\n", line,
                     reason.c_str());
        return 2;
    }
    headless = {};
    headless.seed = seed;
    InitPlatform();
    // No picture is looked at: none is drawn.
    KeepFrameCalls(false);
    StartUp();
    ReplayRecorder recorder;
    StartReplayRecorder(&recorder, !kept);
    FrameStep step = ScriptStep(&script.runs);
    step.recorder = &recorder;
    bool finished = false;
    for (uint64_t frame = 0; frame < script.totalFrames; ++frame) {
        finished |= StepFrame(&step);
        Present();
    }
    ShutdownPlatform();
    if (kept && !finished) {
        std::fprintf(stderr, "pyroskip-record-replay: no game finished\n");
        return 1;
    }
    const std::string replay = kept ? FinishedGameReplay(recorder) : SessionReplay(recorder);
    std::fwrite(replay.data(), 1, replay.size(), stdout);
    return 0;
}
