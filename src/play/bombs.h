// Bombs: two passes over the slots in use each frame, the first launching
// and moving rising bombs, the second moving falling bombs and running
// explosions; and how many slots are in use.
#pragma once

#include "platform.h"
#include "play_state.h"

// The explosion flash in calm pictures: an orange whose luminance is within
// 0.05 of the sky's, so that it never flashes against it.
constexpr Color CalmFlashColor = 0xFFA040;

void LaunchAndRiseBombs();
void FallAndExplodeBombs();
// Number of bomb slots in use for a level and the seconds left.
int DensitySlots(int level, int timeLeft);
// A fragment's angle for the draw `step` (0..6): (step + 2) / 10 x pi, in
// single precision, so 0.2 pi .. 0.8 pi: every fragment flies upwards.
float FragmentAngle(int step);
// (cos, sin) of that angle in double precision, kept as floats.
Vec2 FragmentDirection(int step);
