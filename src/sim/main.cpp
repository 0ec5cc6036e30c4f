// The headless runner: plays the game without window, sound device or
// keyboard, from an input script, into a trace, a calls log and PNG frames.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform.h"
#include "platform/core/call_log.h"
#include "platform/headless/headless.h"
#include "shell/shell.h"
#include "sim/input_script.h"
#include "sim/options.h"
#include "sim/output.h"
#include "sim/trace.h"

namespace {

constexpr int ExitBadInput = 2;

int Fail(const std::string& message) {
    std::fprintf(stderr, "pyroskip-sim: %s\n", message.c_str());
    return ExitBadInput;
}

bool ReadScript(const std::string& path, InputScript* script, std::string* error) {
    std::string text;
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream contents;
        if (!file || !(contents << file.rdbuf())) {
            // An empty file reads as a failed copy too; tell the two apart.
            std::ifstream probe(path, std::ios::binary);
            if (!probe || probe.peek() != std::ifstream::traits_type::eof()) {
                *error = path + ": cannot read";
                return false;
            }
        }
        text = contents.str();
    }
    int line = 0;
    std::string reason;
    if (!ParseInputScript(text, script, &line, &reason)) {
        *error = (path == "-" ? std::string("<stdin>") : path) + ":" + std::to_string(line) + ": " +
                 reason;
        return false;
    }
    return true;
}

struct Run {
    SimOutput trace;
    SimOutput calls;
    PngFrames png;
};

void Abandon(Run* run) {
    callLog = nullptr;
    AbandonSimOutput(&run->trace);
    AbandonSimOutput(&run->calls);
    RemovePngFrames(&run->png);
}

}  // namespace

int main(int argc, char** argv) {
    SimOptions options;
    std::string error;
    if (!ParseSimOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "pyroskip-sim: %s (see --help)\n", error.c_str());
        return ExitBadInput;
    }
    if (options.help) {
        std::fputs(SimUsage, stdout);
        return 0;
    }
    InputScript script{};
    if (!options.inputPath.empty() && !ReadScript(options.inputPath, &script, &error)) {
        return Fail(error);
    }
    const int64_t frames =
        options.framesGiven ? options.frames : static_cast<int64_t>(script.totalFrames);
    if (frames > 0x7FFFFFFF) {
        return Fail(options.inputPath + ": script longer than 2147483647 frames; give --frames");
    }

    Run run;
    run.png.dir = options.pngDir;
    if ((!options.tracePath.empty() && !OpenSimOutput(options.tracePath, &run.trace, &error)) ||
        (!options.callsPath.empty() && !OpenSimOutput(options.callsPath, &run.calls, &error)) ||
        (!options.pngDir.empty() && !PreparePngDir(options.pngDir, &error))) {
        Abandon(&run);
        return Fail(error);
    }

    headless.seed = options.seed;
    callLog = run.calls.file;
    InitPlatform();
    LogFrameHeader(-1);
    StartUp();
    ScriptCursor cursor{0, 0};
    for (int frame = 0; frame < frames; ++frame) {
        headless.padBits = NextScriptWord(script, &cursor);
        LogFrameHeader(frame);
        RunFrame();
        if (run.trace.file != nullptr) {
            WriteTraceLine(run.trace.file, frame);
        }
        if (!options.pngDir.empty() && frame % options.every == 0 &&
            !WritePngFrame(&run.png, frame, &error)) {
            Abandon(&run);
            ShutdownPlatform();
            return Fail(error);
        }
    }
    callLog = nullptr;
    ShutdownPlatform();
    if (!FinishSimOutput(&run.trace, &error) || !FinishSimOutput(&run.calls, &error)) {
        Abandon(&run);
        return Fail(error);
    }
    return 0;
}
