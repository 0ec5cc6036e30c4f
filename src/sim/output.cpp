/*
 * Carries the run's output files from their paths to their final names, with SimOutputs holding
 * the state between the calls. PlanSimOutputs comes first and collects a key for each named file,
 * so that clashes show before anything is created; CheckPngFrames uses those keys once the frame
 * count is known. OpenSimOutputs then opens the streams and the PNG directory, and WritePngFrame
 * adds one picture at a time. The run ends in FinishSimOutputs, which closes the streams and
 * commits them, or in AbandonSimOutputs, which removes what was noted as unfinished.
 */
#include "sim/output.h"

#include <cerrno>
#include <cstring>

#include "platform/headless/png.h"
#include "replay/quote.h"

namespace {

// Counts an output without a stream as a success, which covers both one that was not asked for and
// one already closed.
bool CloseOutput(SimOutput* output, std::string* error) {
    if (output->file == nullptr) {
        return true;
    }
    // The flush pushes out what is still buffered, and ferror reports a write that failed earlier
    // in the run, which a flush that succeeds now would hide.
    bool ok = std::fflush(output->file) == 0 && std::ferror(output->file) == 0;
    // Saved at once, because fclose may change errno before the message is built.
    int saved = errno;
    if (output->file != stdout) {
        // fclose stands first in the condition so that the stream is closed even after a failed
        // flush. Its own error counts only if there was none before.
        if (std::fclose(output->file) != 0 && ok) {
            ok = false;
            saved = errno;
        }
    }
    // Keeps AbandonSimOutputs from closing the same stream a second time.
    output->file = nullptr;
    if (!ok) {
        *error =
            Quoted(output->plan.path, QuotedPathBytes) + ": write failed: " + std::strerror(saved);
    }
    return ok;
}

}  // namespace

bool PlanSimOutputs(const SimOptions& options, SimOutputs* outputs, std::string* error) {
    SimNamedFile* named = outputs->named;
    int& count = outputs->namedCount;
    // A reference, so namedCount follows each entry added. One input, three output files and the
    // PNG directory make at most five entries, the size of named; another kind of output needs a
    // larger array.
    count = 0;
    const bool replay = !options.replayPath.empty();
    const std::string& input = replay ? options.replayPath : options.inputPath;
    const char* role = replay ? "replay" : "input script";
    if (input == "-") {
        // Where the system can name standard input's file, /dev/stdin leads there.
        named[count++] = {role, "<stdin>", FinalPath("/dev/stdin"), KeyOfStandardInput(), false};
    } else if (!input.empty()) {
        named[count++] = {role, input, FinalPath(input), KeyOfPath(input), false};
    }
    const struct {
        const std::string& path;
        SimOutput* output;
        const char* role;
    } files[] = {{options.tracePath, &outputs->trace, "trace"},
                 {options.callsPath, &outputs->calls, "calls log"},
                 {options.recordPath, &outputs->record, "recorded replay"}};
    for (const auto& f : files) {
        if (f.path.empty()) {
            continue;
        }
        if (!PlanOutputFile(f.path, &f.output->plan, error)) {
            return false;
        }
        named[count++] = {f.role, f.path, f.output->plan.target, f.output->plan.key,
                          f.output->plan.sharable};
    }
    outputs->pngDir = options.pngDir;
    // The cast loses nothing as long as the value comes from ParseSimOptions, which caps it at
    // 2147483647.
    outputs->every = static_cast<int>(options.every);
    if (!options.pngDir.empty()) {
        FileKey key;
        if (!PlanOutputDirectory(options.pngDir, &outputs->createPngDir, &key, error)) {
            return false;
        }
        // The empty final path makes CheckPngFrames pass over this entry, as a directory cannot be
        // one of its own frames.
        named[count++] = {"PNG directory", options.pngDir, "", key, false};
    }
    for (int a = 0; a < count; ++a) {
        for (int b = a + 1; b < count; ++b) {
            // Two names for one file are accepted only if both are sharable. The input is entered
            // as not sharable, so no output may fall on it.
            if (SameFile(named[a].key, named[b].key) && !(named[a].sharable && named[b].sharable)) {
                *error = Quoted(named[b].path, QuotedPathBytes) + ": both the " + named[a].role +
                         " and the " + named[b].role;
                return false;
            }
        }
    }
    return true;
}

bool CheckPngFrames(const SimOutputs& outputs, int64_t frames, std::string* error) {
    if (outputs.pngDir.empty()) {
        return true;
    }
    // Only a file named as a frame can be one: its name says which.
    for (int i = 0; i < outputs.namedCount; ++i) {
        const SimNamedFile& file = outputs.named[i];
        int64_t frame = 0;
        // With every 5 and 20 frames the run writes frames 0, 5, 10 and 15, so a file named
        // frame-000007.png or frame-000020.png cannot clash. The name comes from the final path
        // because a symbolic link may lead to a frame under another name.
        if (file.finalPath.empty() || !IsPngFrameName(file.finalPath, &frame) ||
            frame % outputs.every != 0 || frame >= frames) {
            continue;
        }
        // The name alone proves nothing, since a file of that name may lie in another directory;
        // the keys decide.
        if (SameFile(file.key, KeyOfPath(PngFramePath(outputs.pngDir, frame)))) {
            *error = Quoted(file.path, QuotedPathBytes) + ": both the " + file.role +
                     " and PNG frame " + std::to_string(frame);
            return false;
        }
    }
    return true;
}

bool OpenSimOutputs(SimOutputs* outputs, std::string* error) {
    // Comes before the first file is created, so that there is no moment when an interrupt would
    // leave one behind.
    RemoveLeftoversOnSignals();
    const struct {
        SimOutput* output;
        int slot;
    } files[] = {{&outputs->trace, LeftoverTrace},
                 {&outputs->calls, LeftoverCalls},
                 {&outputs->record, LeftoverRecord}};
    for (const auto& f : files) {
        if (f.output->plan.path.empty()) {
            continue;
        }
        f.output->file = OpenOutput(f.output->plan, f.slot, &f.output->temporary, error);
        if (f.output->file == nullptr) {
            // Outputs opened before the failure stay open and noted. AbandonSimOutputs is what
            // closes and removes them.
            return false;
        }
    }
    if (!outputs->pngDir.empty()) {
        if (outputs->createPngDir && !MakeOutputDirectory(outputs->pngDir, error)) {
            return false;
        }
        // Noted first, so that a directory made here is removed if it cannot
        // be held; then noted with the held directory its frames go through.
        NotePngDirectory(outputs->pngDir, outputs->every, outputs->createPngDir);
        if (!HoldOutputDirectory(outputs->pngDir, &outputs->pngDirectory, error)) {
            return false;
        }
        NotePngDirectory(outputs->pngDir, outputs->every, outputs->createPngDir,
                         outputs->pngDirectory);
    }
    return true;
}

// The picture goes to a temporary name first and is renamed when complete, so a frame's own name
// does not show half a picture. After a failed write the temporary stays noted in the
// LeftoverFrame slot for RemoveLeftovers.
bool WritePngFrame(SimOutputs* outputs, int frame, std::string* error) {
    const std::string path = PngFramePath(outputs->pngDir, frame);
    std::string temporary;
    FILE* file = OpenTemporaryBeside(outputs->pngDirectory, path, LeftoverFrame, &temporary, error);
    if (file == nullptr) {
        return false;
    }
    const bool written = WriteFramebufferPng(file);
    if (std::fclose(file) != 0 || !written) {
        *error = Quoted(path, QuotedPathBytes) + ": cannot write";
        return false;
    }
    return PutFrameInPlace(outputs->pngDirectory, temporary, path, error);
}

bool FinishSimOutputs(SimOutputs* outputs, std::string* error) {
    // All three are closed before the first is put in place, so a full disk noticed while closing
    // the last one leaves none of them under its final name. The first failure skips the other
    // closes, which AbandonSimOutputs then does.
    if (!CloseOutput(&outputs->trace, error) || !CloseOutput(&outputs->calls, error) ||
        !CloseOutput(&outputs->record, error)) {
        AbandonSimOutputs(outputs);
        return false;
    }
    // Whole from here on: an interrupt no longer undoes the run.
    HoldSignals();
    for (SimOutput* output : {&outputs->trace, &outputs->calls, &outputs->record}) {
        // Empty for standard output and for a file written directly: their data is already where
        // it belongs.
        if (!output->temporary.empty()) {
            if (!CommitOutput(output->plan, output->temporary, error)) {
                AbandonSimOutputs(outputs);
                return false;
            }
            output->temporary.clear();
        }
    }
    ForgetLeftover(LeftoverTrace);
    ForgetLeftover(LeftoverCalls);
    ForgetLeftover(LeftoverRecord);
    // An empty directory name withdraws the note, so that a later cleanup does not delete the
    // finished frames.
    NotePngDirectory("", 1, false);
    ReleaseOutputPlan(&outputs->trace.plan);
    ReleaseOutputPlan(&outputs->calls.plan);
    ReleaseOutputPlan(&outputs->record.plan);
    ReleaseHeld(&outputs->pngDirectory);
    return true;
}

void AbandonSimOutputs(SimOutputs* outputs) {
    for (SimOutput* output : {&outputs->trace, &outputs->calls, &outputs->record}) {
        if (output->file != nullptr && output->file != stdout) {
            std::fclose(output->file);
        }
        output->file = nullptr;
    }
    // Has to run before the releases below, because the files are removed through the directory
    // descriptors that those close.
    RemoveLeftovers();
    ReleaseOutputPlan(&outputs->trace.plan);
    ReleaseOutputPlan(&outputs->calls.plan);
    ReleaseOutputPlan(&outputs->record.plan);
    ReleaseHeld(&outputs->pngDirectory);
}
