// Output files of the headless runner. Every path is looked at before the
// first frame; a new path or a regular file is written under a temporary
// name and put in place only when the run succeeded, so that a failed or
// interrupted run leaves nothing behind that looks complete, and nothing
// that the runner did not create is ever replaced or removed.
#pragma once

#include <cstdio>
#include <string>

#include "sim/options.h"
#include "sim/system.h"

struct SimOutput {
    OutputPlan plan;
    std::string temporary;
    FILE* file = nullptr;
};

// A file the run reads or writes, to tell whether two of them are one.
struct SimNamedFile {
    const char* role;
    std::string path;
    std::string finalPath;  // with symbolic links followed, where that is known
    FileKey key;
    bool sharable;
};

struct SimOutputs {
    SimNamedFile named[5];
    int namedCount = 0;
    SimOutput trace;
    SimOutput calls;
    SimOutput record;  // the run as a replay
    std::string pngDir;
    int pngDirectory = -1;  // held from the check on, where the system can
    bool createPngDir = false;
    int every = 1;
};

// Looks at every output path, and refuses an output that is the input
// script or another output. Creates nothing.
bool PlanSimOutputs(const SimOptions& options, SimOutputs* outputs, std::string* error);
// Refuses a PNG frame the run of `frames` frames will write that is the
// input script or another output. Creates nothing.
bool CheckPngFrames(const SimOutputs& outputs, int64_t frames, std::string* error);
// Opens the outputs and makes the PNG directory; from here on an interrupt
// or a failure removes what the run made.
bool OpenSimOutputs(SimOutputs* outputs, std::string* error);
bool WritePngFrame(SimOutputs* outputs, int frame, std::string* error);
// Flushes and closes every output and puts the files in place; false when a
// write failed, after removing what the run made.
bool FinishSimOutputs(SimOutputs* outputs, std::string* error);
// Closes the outputs and removes what the run made.
void AbandonSimOutputs(SimOutputs* outputs);
