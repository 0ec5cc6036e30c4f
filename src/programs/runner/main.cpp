// The headless runner: plays the game without window, sound device or
// keyboard, from an input script, into a trace, a calls log and PNG frames.
#include <cstdio>
#include <string>

#include "platform.h"
#include "platform/core/call_log.h"
#include "platform/core/standard_streams.h"
#include "platform/frame/frame_calls.h"
#include "platform/headless/headless.h"
#include "platform/headless/png.h"
#include "replay/daily.h"
#include "replay/frame_step.h"
#include "replay/quote.h"
#include "replay/replay_file.h"
#include "replay/replay_run.h"
#include "shell/shell.h"
#include "sim/input_script.h"
#include "sim/options.h"
#include "sim/output.h"
#include "sim/system.h"
#include "sim/trace.h"
#include "submit/submit.h"

namespace {

// The exit statuses: 2 when the run could not be carried out, 1 when it was but the answer is no,
// whether from the checks on a replay or from the board.
constexpr int ExitBadInput = 2;
constexpr int ExitNotVerified = 1;

int Fail(const std::string& message) {
    std::fprintf(stderr, "pyroskip-sim: %s\n", message.c_str());
    return ExitBadInput;
}

// A failure to read passes on the reader's own message; a failure to parse gets the place put in
// front, as in <stdin>:3: and then the reason.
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

std::string NameOf(const std::string& path) {
    return path == "-" ? std::string("<stdin>") : Quoted(path, QuotedPathBytes);
}

// The text is handed back beside the parsed replay because Submit sends the text as it was read,
// not one written again from the fields.
bool ReadReplay(const std::string& path, Replay* replay, std::string* text, std::string* error) {
    if (!ReadReplayText(path, MaxReplayBytes, text, error)) {
        return false;
    }
    if (!ParseReplay(*text, replay, error)) {
        *error = NameOf(path) + ": " + *error;
        return false;
    }
    return true;
}

// The verdict on a replay played to its end: one line, and the status.
int ReportVerified(const std::string& path, const Replay& replay, const ReplayPlayer& player) {
    const std::string name = NameOf(path);
    std::string made;
    // Another version is no failure by itself: the note only goes into the message about a
    // differing checksum, and a replay that plays as recorded is verified whatever version made
    // it.
    if (replay.gameVersion != GameVersion) {
        made = " (recorded by version " + Quoted(replay.gameVersion) + ", this is " + GameVersion +
               ")";
    }
    // A negative frame means no checksum differed. This comes before the daily check because the
    // watch saw the game played here, which tells about the recorded one only when the two agree.
    if (player.firstBadFrame >= 0) {
        std::fprintf(stderr,
                     "pyroskip-sim: %s: checksum differs at frame %lld: the game does not play "
                     "as recorded%s\n",
                     name.c_str(), static_cast<long long>(player.firstBadFrame), made.c_str());
        return ExitNotVerified;
    }
    std::string notDaily;
    if (!CheckDailyGame(replay, player.watch, &notDaily)) {
        std::fprintf(stderr, "pyroskip-sim: %s: not the daily challenge: %s\n", name.c_str(),
                     notDaily.c_str());
        return ExitNotVerified;
    }
    const std::string daily = replay.daily.empty() ? "" : "daily challenge " + replay.daily + ", ";
    std::printf("%s: verified: %s%s; %lld frames\n", name.c_str(), daily.c_str(),
                DescribeOutcome(player.watch).c_str(), static_cast<long long>(replay.totalFrames));
    return 0;
}

// The board's answer on stdout when it lists the run, on stderr otherwise.
int Submit(const SimOptions& options, const std::string& text) {
    SubmitAnswer answer{0, ""};
    std::string error;
    // Getting no answer at all ends with status 2; an answer other than 200 or 201 ends with 1
    // below.
    if (!SubmitReplay(options.submitUrl, options.submitName, text, &answer, &error)) {
        return Fail(error);
    }
    const bool listed = answer.status == 200 || answer.status == 201;
    std::fprintf(listed ? stdout : stderr, "%s%s: %d %s\n",
                 listed ? "" : "pyroskip-sim: ", NameOf(options.replayPath).c_str(), answer.status,
                 answer.body.c_str());
    return listed ? 0 : ExitNotVerified;
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before any file is opened: a file opened while descriptor 1 or 2 is closed would
    // take that number, and the messages printed later would land in it.
    NoteClosedStandardStreams(FillClosedStandardStreams());
    SimOptions options;
    std::string error;
    if (!ParseSimOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "pyroskip-sim: %s (see --help)\n", error.c_str());
        return ExitBadInput;
    }
    if (options.help) {
        std::fputs(SimUsage, stdout);
        // Output to a file or pipe is buffered, so a full disk may show only at the flush; ferror
        // catches a write that failed earlier.
        return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : ExitBadInput;
    }
    if (!options.submitUrl.empty() && !SubmitAvailable()) {
        return Fail("--submit: not available in this build");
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
    // With no script the runs stay empty and totalFrames is 0; frames asked for beyond the runs
    // are played with nothing held.
    if (!options.inputPath.empty() && !ReadScript(options.inputPath, &script, &error)) {
        return Fail(error);
    }
    const bool replaying = !options.replayPath.empty();
    Replay replay{};
    std::string replayText;
    if (replaying && !ReadReplay(options.replayPath, &replay, &replayText, &error)) {
        return Fail(error);
    }
    // The board plays it itself: nothing is played here.
    if (!options.submitUrl.empty()) {
        return Submit(options, replayText);
    }
    // Lines that are not the ones their writer hashed are the verdict, as on
    // the board: given before a frame is played.
    if (options.verify && !replay.contentIntact) {
        std::fprintf(stderr,
                     "pyroskip-sim: %s: edited: its lines do not match the hash in its end line\n",
                     NameOf(options.replayPath).c_str());
        return ExitNotVerified;
    }
    // A frame count given in the options wins over the script's own length, and a replay's length
    // replaces both.
    int64_t frames =
        options.framesGiven ? options.frames : static_cast<int64_t>(script.totalFrames);
    if (replaying) {
        frames = replay.totalFrames;
    }
    // The loop below counts in an int. A single script line may ask for 4294967296 frames, so the
    // total is compared in 64 bits before it is used there.
    if (frames > 0x7FFFFFFF) {
        return Fail(Quoted(options.inputPath, QuotedPathBytes) +
                    ": script longer than 2147483647 frames; give --frames");
    }
    // Needs the final frame count, and comes before the outputs are opened so that a refusal here
    // leaves nothing to abandon.
    if (!CheckPngFrames(outputs, frames, &error)) {
        return Fail(error);
    }
    if (!OpenSimOutputs(&outputs, &error)) {
        AbandonSimOutputs(&outputs);
        return Fail(error);
    }

    // The seed, picture mode and language are set before InitPlatform and StartUp, so that
    // start-up already runs under them.
    headless.seed = options.seed;
    SetCalmPictures(options.calm);
    SetScreenLanguage(options.english ? LanguageEnglish : LanguageJapanese);
    ReplayPlayer player{};
    // A replay takes precedence over a date in the options; with neither, the seed set above
    // stands.
    if (replaying) {
        StartReplayPlayer(&player, &replay);
    } else if (!options.daily.empty()) {
        SetRunSeeds(DailySeeds(options.daily));
    }
    // The log is attached before start-up, so the calls StartUp makes are logged under header -1,
    // ahead of those of frame 0.
    callLog = outputs.calls.file;
    InitPlatform();
    LogFrameHeader(-1);
    StartUp();
    const bool recording = outputs.record.file != nullptr;
    ReplayRecorder recorder;
    if (recording) {
        StartReplayRecorder(&recorder, true);
        recorder.daily = options.daily;
    }
    FrameStep step = replaying ? ReplayStep(&player) : ScriptStep(&script.runs);
    // ReplayStep and ScriptStep leave the recorder null, so it is attached here. The step only
    // points at the player, the script's runs and the recorder, which must stay in place until the
    // loop ends.
    step.recorder = recording ? &recorder : nullptr;
    for (int frame = 0; frame < frames; ++frame) {
        // With every at 60, frames 0, 60 and 120 get a picture. The directory is tested first, so
        // the remainder is not computed when no pictures are asked for.
        const bool pictureWanted = !outputs.pngDir.empty() && frame % outputs.every == 0;
        // Decided before the frame is stepped, because the calls a picture is made from are made
        // during the frame.
        KeepFrameCalls(pictureWanted);
        LogFrameHeader(frame);
        StepFrame(&step);
        Present();
        // The verdict is known: the outputs end with the frame that differs.
        const bool differs = options.verify && player.firstBadFrame >= 0;
        if (outputs.trace.file != nullptr) {
            WriteTraceLine(outputs.trace.file, frame);
        }
        if (pictureWanted && !WritePngFrame(&outputs, frame, &error)) {
            // The log goes to one of the outputs, so it is detached before they are abandoned;
            // otherwise a call logged during shutdown would use a file already given up.
            callLog = nullptr;
            AbandonSimOutputs(&outputs);
            ShutdownPlatform();
            return Fail(error);
        }
        // Tested only after the trace line and the picture, so both include this frame. When not
        // verifying, the replay plays on past a difference.
        if (differs) {
            break;
        }
    }
    // Detached first, so that the log ends with the last frame and holds nothing from the
    // shutdown.
    callLog = nullptr;
    ShutdownPlatform();
    if (recording) {
        // Whether the run can be recorded is known only now; if not, the whole set of outputs is
        // abandoned, the trace and calls log included.
        if (!SessionRecorded(recorder)) {
            AbandonSimOutputs(&outputs);
            return Fail(Quoted(options.recordPath, QuotedPathBytes) +
                        ": the run cannot be recorded (no frame, or too long)");
        }
        const std::string text = SessionReplay(recorder);
        std::fwrite(text.data(), 1, text.size(), outputs.record.file);
    }
    if (!FinishSimOutputs(&outputs, &error)) {
        return Fail(error);
    }
    // The verdict comes after the outputs are finished, so an output that fails ends with status 2
    // whatever the replay showed.
    if (options.verify) {
        return ReportVerified(options.replayPath, replay, player);
    }
    return 0;
}
