// Distances the bombs measure: the launch's clearance from the corridor and
// an explosion's reach to the player. Both truncate after an exact-as-possible
// root so that a distance of exactly the threshold counts as that distance.
#pragma once

#include <cmath>

// Squares summed in float, the root in double rounded back to float, then
// truncated toward zero.
inline int TruncatedDistance(float dx, float dy) {
    const float sum = dx * dx + dy * dy;
    const float root = static_cast<float>(std::sqrt(static_cast<double>(sum)));
    return static_cast<int>(root);
}

constexpr int CorridorClearance = 180;
constexpr int BlastReach = 95;

// A bomb launched at height posY, coming down at aim, stays clear of the
// corridor band centred at centre.
inline bool LaunchClearsCorridor(float posY, float aim, float centre) {
    return TruncatedDistance(posY - 600.0f, aim - centre) >= CorridorClearance;
}

// The player's centre (cx, cy) is within a flash at (bx, by).
inline bool BlastReaches(float cx, float cy, float bx, float by) {
    return TruncatedDistance(cx - bx, cy - by) < BlastReach;
}
