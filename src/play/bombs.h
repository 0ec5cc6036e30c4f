// Bombs: two passes over the slots in use each frame, the first launching
// and moving rising bombs, the second moving falling bombs and running
// explosions; and how many slots are in use.
#pragma once

void LaunchAndRiseBombs();
void FallAndExplodeBombs();
// Number of bomb slots in use for a level and the seconds left.
int DensitySlots(int level, int timeLeft);
