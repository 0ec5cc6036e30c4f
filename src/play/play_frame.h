// The frame function of the Play screen.
#pragma once

// Runs one frame of a game and returns the next GameScreen.
int UpdatePlay();
