// The first start: before the title of a player's first run, a screen with
// the photosensitivity warning and two choices, calm pictures and the
// screen texts' language. The game stands still under it; the choices are
// stored once the player starts, and it does not show again.
#pragma once

#include <cstdint>

#include "front/front.h"

enum FirstStartRow { FirstStartCalm, FirstStartLanguage, FirstStartGo, FirstStartRowCount };

// Shows the screen, with the screen texts in `preselected` until the player
// changes them.
void BeginFirstStart(FrontState* front, ScreenLanguage preselected);
// The player's key, pad button, stick step (-1, 1 on axis 0 or 1) and click
// while the screen shows; the screen takes every one.
void FirstStartKey(FrontState* front, int32_t code, bool repeat);
void FirstStartButton(FrontState* front, int32_t button);
void FirstStartStick(FrontState* front, int axis, int direction);
void FirstStartPointer(FrontState* front, int x, int y);
// The top of a row in the picture.
int FirstStartRowY(int row);
void DrawFirstStart(const FrontState& front, Framebuffer* picture);
