// What the page's replays (replay_exports.cpp) tell the page's
// front end (front_exports.cpp): the last finished game and its replay.
#pragma once

#include <string>

#include "replay/records.h"

// The last finished game, dated `date`; false when none has finished yet.
bool PageLastGame(const std::string& date, GameRecord* game);
// The replay of the last finished game, with its run-up.
std::string PageKeptReplay();
// Starts the page's game again on the daily challenge of `date`, as a new
// page would start it: "" when it did, else why not.
std::string PageStartDaily(const std::string& date);
