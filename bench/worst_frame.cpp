#include "worst_frame.h"

#include "platform.h"
#include "platform/core/random.h"
#include "platform/frame/frame_calls.h"
#include "play/play_state.h"
#include "shell/shell.h"

namespace {

// Title: four presses of right to level 5, up for the corridor display,
// then confirm with AUTO held so that the corridor keeps the player alive.
const uint32_t TitleScript[] = {
    BitRight, 0, BitRight, 0, BitRight, 0, BitRight, 0, BitUp, BitAuto | BitConfirm,
};
constexpr int TitleFrames = sizeof TitleScript / sizeof TitleScript[0];
// A game lasts 60 seconds of 61 frames; this is more than enough.
constexpr int MaxPlayFrames = 61 * 61;

struct KeptFrame {
    bool kept;
    int frame;
    int inFlight;
    PlayState play;
    Options options;
    uint32_t padBits;
    InputTriggers triggers;
    TriggerHeld held;
    int screen;
    RandomState random;
};

KeptFrame kept = {};

int BombsInFlight() {
    int count = 0;
    for (int j = 0; j < playState.activeSlots; ++j) {
        count += playState.bombs[j].phase != BombIdle ? 1 : 0;
    }
    return count;
}

void Keep(int frame, int inFlight, uint32_t bits) {
    kept.kept = true;
    kept.frame = frame;
    kept.inFlight = inFlight;
    kept.play = playState;
    kept.options = options;
    kept.padBits = bits;
    kept.triggers = triggers;
    kept.held = triggerHeld;
    kept.screen = currentScreen;
    SaveRandomState(&kept.random);
}

}  // namespace

bool ReachWorstFrame() {
    kept = {};
    // Start-up seeded from the clock; the bench's game is always the same.
    SeedRandom(WorstFrameSeed);
    int frame = 0;
    for (; frame < TitleFrames; ++frame) {
        UpdateFrame(TitleScript[frame]);
    }
    for (int i = 0; i < MaxPlayFrames && currentScreen == Play; ++i, ++frame) {
        const bool late = playState.timeLeft <= 20 && playState.activeSlots == MaxBombs;
        const int inFlight = late ? BombsInFlight() : 0;
        if (late && inFlight > kept.inFlight) {
            Keep(frame, inFlight, 0);
        }
        UpdateFrame(0);
    }
    return kept.kept;
}

int WorstFrameNumber() {
    return kept.frame;
}

int WorstFrameBombsInFlight() {
    return kept.inFlight;
}

void RestoreWorstFrame() {
    playState = kept.play;
    options = kept.options;
    padBits = kept.padBits;
    triggers = kept.triggers;
    triggerHeld = kept.held;
    currentScreen = kept.screen;
    RestoreRandomState(kept.random);
    // The same frame again would not be drawn again: this one is drawn in
    // full, as every frame of a running game is.
    ForgetFrame();
}

void RunWorstFrame() {
    UpdateFrame(kept.padBits);
    FramebufferPixels();
}
