#include "play/corridor.h"

void EmitterStep() {}
void CorridorPass() {}
void DrawCorridor(int) {}
