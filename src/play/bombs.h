// Bombs: launches and rising bombs (pass A), falling bombs and explosions
// (pass B), and how many slots are in use.
#pragma once

void BombPassA();
void BombPassB();
// Number of bomb slots in use for a level and the seconds left.
int DensitySlots(int level, int timeLeft);
