// The game's millisecond clock and the frame schedule's anchor.
#include "platform.h"
#include "platform/sdl/backend.h"

Pacer framePacer = {};

namespace {

// Read from the clock when they are first needed, unless a replay gave them.
RunSeeds runSeeds = {0, 0};
bool seedsGiven = false;

}  // namespace

void ReanchorFramePacer() {
    AnchorPacer(&framePacer, MonotonicNs());
}

int MillisecondClock() {
    return static_cast<int>(SDL_GetTicks() & 0x7FFFFFFFu);
}

uint32_t PlatformStartSeed() {
    if (!seedsGiven) {
        runSeeds.platformStart = static_cast<uint32_t>(MillisecondClock());
    }
    return runSeeds.platformStart;
}

uint32_t StartupSeedValue() {
    if (!seedsGiven) {
        runSeeds.startUp = static_cast<uint32_t>(MillisecondClock());
    }
    return runSeeds.startUp;
}

RunSeeds CurrentRunSeeds() {
    return runSeeds;
}

void SetRunSeeds(RunSeeds seeds) {
    runSeeds = seeds;
    seedsGiven = true;
}
