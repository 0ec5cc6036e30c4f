// Start-up, the frame loop, the press triggers and the dispatch to the
// current screen. The game's `main` and the headless runner both drive it.
#pragma once

#include <cstdint>

#include "game_screen.h"
#include "input.h"
#include "platform.h"
#include "resources.h"

// Held flags behind the triggers; local to the loop in spirit.
struct TriggerHeld {
    int confirm;
    int left;
    int right;
};

extern TriggerHeld triggerHeld;
extern int currentScreen;

// Every record of the game as it is when the program begins: the play state,
// the options, the input word, the triggers and the title screen. The
// generator is seeded by the platform's start and by StartUp.
void ResetRun();

// Derives the press triggers from this frame's input word.
void UpdateTriggers(PadBits bits);

// Start-up after the platform is initialised: fonts, sounds, reset, seeding,
// title music.
void StartUp();

// A frame's drawing with a given input word: clear, triggers, sky and the
// current screen's frame function, which picks the next screen.
void UpdateFrame(PadBits bits);

// One pass of the frame loop up to and including the present. Returns false
// when Escape ended the loop before anything was drawn.
bool RunFrame();

// The whole program: 0 after a normal end, -1 when the platform cannot start.
int RunGame();
