/*
 * Fills one box 800 wide; with the play screen's bottom of 610, a shake of -5 still reaches 605.
 */
#include "ground.h"

#include "platform.h"

void DrawGround(Vec2 offset, float bottom) {
    DrawFilledBox(static_cast<int>(offset.x + 0.0f), static_cast<int>(offset.y + GroundLine),
                  static_cast<int>(offset.x + 800.0f), static_cast<int>(offset.y + bottom),
                  ColorFromRgb(115, 74, 0));
}
