// The brown ground strip the player stands on, drawn by the play and result
// screens.
#pragma once

#include "play_state.h"

// The top of the ground: where bombs and corridor points end and the square
// stands.
constexpr float GroundLine = 500.0f;

// Covers from the ground line down to `bottom`, moved by `offset` (the
// screen's shake). The play screen reaches below the picture so that a shake
// upwards shows no sky under the ground.
void DrawGround(Vec2 offset, float bottom);
