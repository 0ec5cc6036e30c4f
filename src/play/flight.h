// How bombs and corridor points fly: launched upwards from the bottom edge,
// pulled down once high in the sky, and ended at the ground.
#pragma once

#include "ground.h"

constexpr float LaunchY = 600.0f;
constexpr float LaunchSpeed = -15.0f;
constexpr float FlightGravity = 0.4f;
// Gravity starts once a bomb or a point has climbed above this height.
constexpr float GravityLine = 100.0f;
