// The card over the result screen: what the game just played came to, how it
// stands against the player's records, and what the keys do from here.
#pragma once

#include <string>
#include <vector>

#include "front/settings.h"
#include "platform/core/raster.h"
#include "replay/records.h"

struct ResultCard {
    bool shown;  // while the result screen shows
    GameRecord game;
    // The player's best survival at the game's level (the daily's date for a
    // daily game), this game counted; -1 when it has none (AUTO).
    int bestTenths;
    int fewestHits;  // of the cleared games, -1 when none
    bool newRecord;
};

// The card of the last game of `records`, the one just finished.
ResultCard ResultCardOf(const std::vector<GameRecord>& records);

// The card's lines, top to bottom; the record line is "New record" alone.
// The keys named are the player's; the board's line shows when one is set.
std::vector<std::string> ResultCardLines(const ResultCard& card, const PlayerSettings& settings);

// "42.3 s"
std::string TenthsText(int tenths);

// Draws the card into the overlay.
void DrawResultCard(const ResultCard& card, const PlayerSettings& settings, Framebuffer* picture);
