// What the rules guarantee after every frame, checked against the live game
// records, and a tally of what the soak went through.
#pragma once

#include <cstdint>

#include "play/play_state.h"

struct SoakTally {
    int64_t framesOn[4];      // per screen, counted after the frame
    int gamesAtLevel[6];      // index 1..5
    int gamesWithAuto[2];     // off, on
    int gamesWithDisplay[2];  // off, on
    int lost;
    int won;
    int hits;
};

struct SoakWatch {
    int screen;  // the screen after the previous frame
    // The game in progress.
    int playFrames;
    int startSubSecond;  // the second counter the game started with
    int lastHp;
    int lastInvuln;
    // Result screens and the title after them.
    int resultFrames;
    int titleTimeLeft;
    Vec2 restPos;  // where the square stays while no game runs
    SoakTally tally;
    char why[256];  // the broken rule, when a check fails
};

// Call right after StartUp.
void StartSoakWatch(SoakWatch* watch);

// Checks the frame just run with input word `pad`. False with `why` set when
// a rule is broken.
bool CheckSoakFrame(SoakWatch* watch, uint32_t pad);

// The number of bomb slots in use for a level and the seconds left.
int ExpectedSlots(int level, int timeLeft);
