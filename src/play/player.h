// The player's square: movement, drawing, and the labels above it.
#pragma once

// The square's side, and the offset from its top-left corner to its centre.
constexpr float PlayerSide = 50.0f;
constexpr float PlayerCentreOffset = PlayerSide / 2.0f;

void MovePlayer();
void DrawPlayer();
void DrawPlayerLabels();
