// The backend of the headless runner and the tests: presenting only counts
// frames, input comes from `headless`, sounds are checked but never played.
#include <cstdio>
#include <cstring>

#include "platform.h"
#include "platform/core/sound_backend.h"
#include "platform/frame/frame_calls.h"
#include "platform/headless/headless.h"
#include "platform/text/text_render.h"

HeadlessControls headless = {0, 0, false, 0};

namespace {

// The sounds found so far, by path: a process that starts the game again (a
// board checking replay after replay) gets the same handles, with no file
// opened again.
constexpr int MaxCheckedSounds = 16;
constexpr size_t CheckedPathBytes = 512;
struct CheckedSounds {
    int count;
    char paths[MaxCheckedSounds][CheckedPathBytes];
    int unkept;  // found, but with no room to keep them: handles past the table
};
CheckedSounds checkedSounds = {};
// Seeds a replay set for the next start; otherwise both are headless.seed.
bool seedsGiven = false;
RunSeeds givenSeeds = {0, 0};
bool startUpSeedGiven = false;
uint32_t startUpSeed = 0;

}  // namespace

int InitPlatform() {
    headless.framesPresented = 0;
    ForgetFrame();
    startUpSeedGiven = seedsGiven;
    if (seedsGiven) {
        headless.seed = givenSeeds.platformStart;
        startUpSeed = givenSeeds.startUp;
        seedsGiven = false;
    }
    SeedRandom(headless.seed);
    return 0;
}

void ShutdownPlatform() {
    CloseFonts();
    ForgetFrame();
}

int HandleMessages() {
    return 0;
}

// The frame's picture is made at its present, as in the window.
void Present() {
    ResolveFrame();
    ++headless.framesPresented;
}

int MillisecondClock() {
    return (headless.framesPresented * 1000 / 60) & 0x7FFFFFFF;
}

uint32_t StartupSeedValue() {
    return startUpSeedGiven ? startUpSeed : headless.seed;
}

RunSeeds CurrentRunSeeds() {
    return {headless.seed, StartupSeedValue()};
}

void SetRunSeeds(RunSeeds seeds) {
    givenSeeds = seeds;
    seedsGiven = true;
}

int LoadSoundHandle(const char* path, int) {
    for (int handle = 0; handle < checkedSounds.count; ++handle) {
        if (std::strcmp(checkedSounds.paths[handle], path) == 0) {
            return handle;
        }
    }
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return -1;
    }
    std::fclose(file);
    if (checkedSounds.count == MaxCheckedSounds || std::strlen(path) >= CheckedPathBytes) {
        return MaxCheckedSounds + checkedSounds.unkept++;
    }
    std::snprintf(checkedSounds.paths[checkedSounds.count], CheckedPathBytes, "%s", path);
    return checkedSounds.count++;
}

PadBits PollInputWord() {
    return headless.padBits;
}

bool EscapeHeld() {
    return headless.escapeHeld;
}

void PlayVoice(int, SoundPlayMode) {}

void StopVoices(int) {}
