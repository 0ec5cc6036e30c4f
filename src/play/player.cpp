#include "play/player.h"

void MovePlayer() {}
void DrawPlayer() {}
void DrawPlayerLabels() {}
