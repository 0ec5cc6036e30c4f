// The player's square: movement, drawing, and the labels above it.
#pragma once

void MovePlayer();
void DrawPlayer();
void DrawPlayerLabels();
