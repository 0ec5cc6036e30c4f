#include "sim/output.h"

#include <cerrno>
#include <cstring>

#include "platform/headless/png.h"
#include "sim/quote.h"

namespace {

struct Named {
    const char* role;
    const std::string* path;
    FileKey key;
    bool sharable;
};

bool CloseOutput(SimOutput* output, std::string* error) {
    if (output->file == nullptr) {
        return true;
    }
    bool ok = std::fflush(output->file) == 0 && std::ferror(output->file) == 0;
    int saved = errno;
    if (output->file != stdout) {
        if (std::fclose(output->file) != 0 && ok) {
            ok = false;
            saved = errno;
        }
    }
    output->file = nullptr;
    if (!ok) {
        *error =
            Quoted(output->plan.path, QuotedPathBytes) + ": write failed: " + std::strerror(saved);
    }
    return ok;
}

}  // namespace

bool PlanSimOutputs(const SimOptions& options, SimOutputs* outputs, std::string* error) {
    Named named[4];
    int count = 0;
    if (!options.inputPath.empty() && options.inputPath != "-") {
        named[count++] = {"input script", &options.inputPath, KeyOfPath(options.inputPath), false};
    }
    const struct {
        const std::string& path;
        SimOutput* output;
        const char* role;
    } files[] = {{options.tracePath, &outputs->trace, "trace"},
                 {options.callsPath, &outputs->calls, "calls log"}};
    for (const auto& f : files) {
        if (f.path.empty()) {
            continue;
        }
        if (!PlanOutputFile(f.path, &f.output->plan, error)) {
            return false;
        }
        named[count++] = {f.role, &f.path, f.output->plan.key, f.output->plan.sharable};
    }
    outputs->pngDir = options.pngDir;
    outputs->every = static_cast<int>(options.every);
    if (!options.pngDir.empty()) {
        FileKey key;
        if (!PlanOutputDirectory(options.pngDir, &outputs->createPngDir, &key, error)) {
            return false;
        }
        named[count++] = {"PNG directory", &options.pngDir, key, false};
    }
    for (int a = 0; a < count; ++a) {
        for (int b = a + 1; b < count; ++b) {
            if (SameFile(named[a].key, named[b].key) && !(named[a].sharable && named[b].sharable)) {
                *error = Quoted(*named[b].path, QuotedPathBytes) + ": both the " + named[a].role +
                         " and the " + named[b].role;
                return false;
            }
        }
    }
    return true;
}

bool OpenSimOutputs(SimOutputs* outputs, std::string* error) {
    RemoveLeftoversOnSignals();
    const struct {
        SimOutput* output;
        int slot;
    } files[] = {{&outputs->trace, LeftoverTrace}, {&outputs->calls, LeftoverCalls}};
    for (const auto& f : files) {
        if (f.output->plan.path.empty()) {
            continue;
        }
        f.output->file = OpenOutput(f.output->plan, f.slot, &f.output->temporary, error);
        if (f.output->file == nullptr) {
            return false;
        }
    }
    if (!outputs->pngDir.empty()) {
        if (outputs->createPngDir && !MakeOutputDirectory(outputs->pngDir, error)) {
            return false;
        }
        NotePngDirectory(outputs->pngDir, outputs->every, outputs->createPngDir);
    }
    return true;
}

bool WritePngFrame(SimOutputs* outputs, int frame, std::string* error) {
    const std::string path = PngFramePath(outputs->pngDir, frame);
    std::string temporary;
    if (!CreateTemporaryBeside(path, LeftoverFrame, &temporary, error)) {
        return false;
    }
    if (!WriteFramebufferPng(temporary.c_str())) {
        *error = Quoted(path, QuotedPathBytes) + ": cannot write";
        return false;
    }
    return PutFrameInPlace(temporary, path, error);
}

bool FinishSimOutputs(SimOutputs* outputs, std::string* error) {
    if (!CloseOutput(&outputs->trace, error) || !CloseOutput(&outputs->calls, error)) {
        AbandonSimOutputs(outputs);
        return false;
    }
    // Whole from here on: an interrupt no longer undoes the run.
    HoldSignals();
    for (SimOutput* output : {&outputs->trace, &outputs->calls}) {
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
    NotePngDirectory("", 1, false);
    return true;
}

void AbandonSimOutputs(SimOutputs* outputs) {
    for (SimOutput* output : {&outputs->trace, &outputs->calls}) {
        if (output->file != nullptr && output->file != stdout) {
            std::fclose(output->file);
        }
        output->file = nullptr;
    }
    RemoveLeftovers();
}
