// The words of the title and result screens in the screen language: the
// game's own Japanese or our English, drawn at the same places in the same
// fonts. The game's name, AUTO and the banners read the same in both.
#pragma once

struct ScreenTexts {
    const char* pressToStart;
    const char* levelFormat;  // "%d" of the level
    const char* corridorShown;
    const char* corridorHidden;
    const char* gameOverCry;
    const char* gameClearCry;
};

const ScreenTexts& CurrentScreenTexts();
