// Start-up, the press triggers and the dispatch to the current screen. Every
// program plays its frames through the frame step (replay/frame_step.h).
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

// The game's frame on a given input word: clear, triggers, sky and the
// current screen's frame function, which picks the next screen. Nothing is
// shown until the program presents it.
void UpdateFrame(PadBits bits);
