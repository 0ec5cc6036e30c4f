// Output files of the headless runner. Each is written under a temporary
// name and renamed only when the run succeeded, so that a failed run leaves
// nothing behind that looks complete.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct SimOutput {
    std::string path;  // "-" = stdout
    std::string partialPath;
    FILE* file = nullptr;
};

// False (with the reason) when the file cannot be created.
bool OpenSimOutput(const std::string& path, SimOutput* output, std::string* error);
// Flushes, closes and renames into place; false when any write failed.
bool FinishSimOutput(SimOutput* output, std::string* error);
// Closes and removes the partial file.
void AbandonSimOutput(SimOutput* output);

// PNG frames written so far, removed again when the run fails.
struct PngFrames {
    std::string dir;
    std::vector<std::string> written;
};

bool PreparePngDir(const std::string& dir, std::string* error);
bool WritePngFrame(PngFrames* frames, int frame, std::string* error);
void RemovePngFrames(PngFrames* frames);
