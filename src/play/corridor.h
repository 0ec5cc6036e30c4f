// The safe corridor: the wandering emitter, the chain of corridor points that
// follows it through the sky, AUTO guidance, and its drawing.
#pragma once

void EmitterStep();
// Moves every active point, lands the ones that come down (pulling the
// player in AUTO mode) and launches at most one new point.
void CorridorPass();
// Draws the segments whose first point falls, or those whose first point rises.
void DrawCorridor(bool falling);
