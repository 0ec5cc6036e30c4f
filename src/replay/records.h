// The player's records: a small history of finished games, one line each,
// kept beside the saved replays, and what it adds up to for each level.
// The history is the player's file: reading it is strict, and a history that
// does not read is set aside by the caller, never written over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "replay/replay_run.h"

constexpr int RecordsFormatVersion = 1;
constexpr int RecordLevels = 5;
// Far more games than anyone plays; a longer file is not ours.
constexpr size_t MaxHistoryBytes = 4u << 20;
constexpr size_t MaxReplayNameBytes = 120;

struct GameRecord {
    std::string date;  // local time, 2026-12-15T18:35:02
    int level;
    bool autoMode;
    bool won;
    int tenths;  // tenths of a second survived
    int hits;
    std::string replay;  // the saved replay's file name, "" when none was kept
    // The daily challenge's date, "" for free play: a daily game counts on
    // no level's records.
    std::string daily = "";
    // Ended by quitting the game during play: neither won nor lost.
    bool quit = false;
};

// The record of a game on `date`, of the daily challenge of `daily` when it
// is one; of a game quit during play when `game` is not finished.
GameRecord RecordOfGame(const GameOutcome& game, const std::string& date,
                        const std::string& daily = "");

// An empty text is an empty history, and a byte order mark before the first
// line is passed over. False with "line N: ..." when the text is not a
// history this game wrote.
bool ParseHistory(const std::string& text, std::vector<GameRecord>* records, std::string* error);
std::string FormatHistory(const std::vector<GameRecord>& records);
// Leaves out the oldest records until FormatHistory's text fits in
// MaxHistoryBytes, so that the history written is always one that reads.
// How many were left out.
size_t DropOldestRecords(std::vector<GameRecord>* records);

// The player's own games and, apart, the games played in AUTO mode, which
// are never a record of the player's.
struct LevelRecords {
    int played;
    int cleared;
    // Indices into the history, -1 when there is none: the longest survival
    // of a game won or lost (the first of equals, unless a later one kept its
    // replay), and the cleared game with the fewest hits.
    int bestSurvival;
    int fewestHits;
    int autoPlayed;
    int autoCleared;
};

void SumRecords(const std::vector<GameRecord>& records, LevelRecords (&levels)[RecordLevels]);

// The lines of the records view: a heading, a row per level, and the saved
// replays of the records.
std::vector<std::string> RecordsLines(const std::vector<GameRecord>& records);

// "2026-12-15_18-35-02_level-5_AUTO_won.replay": the date, the level and the
// outcome, with no character any system refuses in a file name.
std::string ReplayFileName(const GameRecord& record);
// Whether `name` can only be a file in the replays folder: no folder, no
// leading dot, printable ASCII.
bool IsPlainReplayName(const std::string& name);
