#include "play/bombs.h"

void BombPassA() {}
void BombPassB() {}
int DensitySlots(int, int) { return 1; }
