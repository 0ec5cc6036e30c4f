// The headless runner: plays the game without window, sound device or
// keyboard, from an input script, into a trace, a calls log and PNG frames.
#include <cstdio>
#include <string>

#include "platform.h"
#include "platform/core/call_log.h"
#include "platform/core/standard_streams.h"
#include "platform/headless/headless.h"
#include "platform/headless/png.h"
#include "shell/shell.h"
#include "sim/input_script.h"
#include "sim/options.h"
#include "sim/output.h"
#include "sim/quote.h"
#include "sim/system.h"
#include "sim/trace.h"

namespace {

constexpr int ExitBadInput = 2;

// Returns the exit code so that main can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "pyroskip-sim: %s\n", message.c_str());
    return ExitBadInput;
}

// A failure to read gives the reader's own message; a malformed line gives `path:line: reason`,
// with <stdin> for the path "-".
bool ReadScript(const std::string& path, InputScript* script, std::string* error) {
    std::string text;
    if (!ReadScriptText(path, &text, error)) {
        return false;
    }
    int line = 0;
    std::string reason;
    if (!ParseInputScript(text, script, &line, &reason)) {
        *error = (path == "-" ? std::string("<stdin>") : Quoted(path, QuotedPathBytes)) + ":" +
                 std::to_string(line) + ": " + reason;
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Done before anything is printed or opened.
    NoteClosedStandardStreams(FillClosedStandardStreams());
    SimOptions options;
    std::string error;
    if (!ParseSimOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "pyroskip-sim: %s (see --help)\n", error.c_str());
        return ExitBadInput;
    }
    if (options.help) {
        std::fputs(SimUsage, stdout);
        // Flushed and checked here, so help that could not be written out does not exit with 0.
        return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : ExitBadInput;
    }
    if (!options.pngDir.empty() && !PngFramesAvailable()) {
        return Fail("--png: not available in this build");
    }
    // Everything is looked at before anything is written: the outputs, then
    // the script, read once (a FIFO cannot be read twice).
    SimOutputs outputs;
    if (!PlanSimOutputs(options, &outputs, &error)) {
        return Fail(error);
    }
    InputScript script{};
    if (!options.inputPath.empty() && !ReadScript(options.inputPath, &script, &error)) {
        return Fail(error);
    }
    // A given --frames wins over the script's length, shorter or longer. With neither, no frame is
    // played, though start-up still runs.
    const int64_t frames =
        options.framesGiven ? options.frames : static_cast<int64_t>(script.totalFrames);
    // The loop below counts in an int, and this is the largest value it can hold.
    if (frames > 0x7FFFFFFF) {
        return Fail(Quoted(options.inputPath, QuotedPathBytes) +
                    ": script longer than 2147483647 frames; give --frames");
    }
    if (!CheckPngFrames(outputs, frames, &error)) {
        return Fail(error);
    }
    if (!OpenSimOutputs(&outputs, &error)) {
        // Some outputs may already be open when a later one fails.
        AbandonSimOutputs(&outputs);
        return Fail(error);
    }

    // The settings and the log are in place before InitPlatform and StartUp, so both already run
    // under them.
    headless.seed = options.seed;
    SetCalmPictures(options.calm);
    SetScreenLanguage(options.english ? LanguageEnglish : LanguageJapanese);
    callLog = outputs.calls.file;
    InitPlatform();
    // Start-up's calls get the header -1, apart from those of frame 0.
    LogFrameHeader(-1);
    StartUp();
    ScriptCursor cursor{0, 0};
    for (int frame = 0; frame < frames; ++frame) {
        // The word has to be in place before RunFrame plays the frame; the trace and the picture
        // follow it and show its result.
        headless.padBits = NextScriptWord(script, &cursor);
        LogFrameHeader(frame);
        RunFrame();
        if (outputs.trace.file != nullptr) {
            WriteTraceLine(outputs.trace.file, frame);
        }
        // With `every` at 10, frames 0, 10 and 20 are written. An empty directory ends the test
        // before the division, so `every` matters only with pictures on.
        if (!outputs.pngDir.empty() && frame % outputs.every == 0 &&
            !WritePngFrame(&outputs, frame, &error)) {
            // callLog points at a file the outputs own, so it is cleared before they are
            // abandoned.
            callLog = nullptr;
            AbandonSimOutputs(&outputs);
            ShutdownPlatform();
            return Fail(error);
        }
    }
    // Cleared first, so the calls log ends with the last frame and not with the shutdown.
    callLog = nullptr;
    ShutdownPlatform();
    // Finishing the files can still fail, so success is reported only after it.
    if (!FinishSimOutputs(&outputs, &error)) {
        return Fail(error);
    }
    return 0;
}
