// The hardest frame of the game: level 5 past the clock's 20th second, all
// 1000 bomb slots in use, the corridor display on. It is reached by playing
// a fixed input script from a fixed seed, kept, and put back before each
// measured frame so that every iteration does the same work.
#pragma once

#include <cstdint>

// The game is the one `pyroskip-sim --seed 7` plays from the script
//   right . right . right . right . up auto+confirm .*3700
// (level 5, corridor display on, AUTO on, then nothing held).
constexpr uint32_t WorstFrameSeed = 7;

// Needs the platform initialised and StartUp done. Plays one whole level-5
// game with AUTO on and keeps the state before the frame, among those with
// timeLeft <= 20, that has the most bombs rising, falling or exploding.
// False when the game never got there.
bool ReachWorstFrame();
// The frame number in the played script, and its bombs in flight.
int WorstFrameNumber();
int WorstFrameBombsInFlight();

// Puts every record the frame reads back as it was kept.
void RestoreWorstFrame();
// UpdateFrame with the kept input word.
void RunWorstFrame();
