// The current screen is a number; each screen's frame function returns the
// number of the next one.
#pragma once

enum GameScreen { Title = 0, Play = 1, GameOver = 2, GameClear = 3 };
