// The daily challenge: one level-5 game a day, the same for everyone. Its
// seeds come from the UTC date by a fixed rule, and never equal each other,
// while a typed seed (the runner's --seed, the page's) seeds both alike: no
// typed seed plays a day's game, and no day's game is a typed seed's.
#pragma once

#include <string>

#include "platform.h"
#include "replay/replay_file.h"
#include "replay/replay_run.h"

constexpr int DailyLevel = 5;

// Whether `date` is a calendar date written YYYY-MM-DD, years 2000 to 9999.
bool IsDailyDate(const std::string& date);

// The seeds of the day's game; `date` must be a daily date.
RunSeeds DailySeeds(const std::string& date);

// Today's date in UTC, YYYY-MM-DD: the day whose game the daily challenge is.
std::string UtcToday();

// Whether a replay naming a day plays that day's game: the day's seeds, and
// the game it finished is the run's first and at level 5. False with the
// reason otherwise. A replay naming no day passes.
bool CheckDailyGame(const Replay& replay, const GameWatch& watch, std::string* reason);

// Whether the game the watch saw finish last is a daily run's day's game:
// the run's first, at level 5. Any other game of the run is free play.
bool StillTheDaily(const GameWatch& watch);
