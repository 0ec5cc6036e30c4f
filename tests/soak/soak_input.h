// Seeded random input for the soak: key combinations held for 1..120 frames
// like a restless player, steered just enough that every game gets started,
// every level gets chosen and every result screen gets left again.
#pragma once

#include <cstdint>
#include <random>

#include "play/play_state.h"

struct SoakInput {
    std::mt19937 rng;  // the soak's own; the game's generator is never touched
    uint32_t word;
    int holdLeft;
    int screen;  // the screen the current plan was made for
    int stage;
    int waitHolds;
    int targetLevel;
    int targetDisplay;
    int targetAuto;
    // Shuffled rounds, so that every level and every setting of AUTO and the
    // corridor display comes up within a few games.
    int levelOrder[5];
    int levelNext;
    int settingOrder[4];  // AUTO in bit 0, the display in bit 1
    int settingNext;
};

void StartSoakInput(SoakInput* input, uint32_t seed);

// The input word for the next frame, given the screen it will be polled on.
uint32_t NextSoakWord(SoakInput* input, int screen, const Options& options);
