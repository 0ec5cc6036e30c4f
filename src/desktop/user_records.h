// The player's records and saved replays on the disk: the history beside the
// replays folder in the user's data folder, read at start and written whole
// each time a game finishes or its replay is saved.
#pragma once

#include <string>
#include <vector>

#include "replay/records.h"

struct UserRecords {
    std::string folder;   // the user's data folder, "" when the system names none
    std::string history;  // its history file
    std::vector<GameRecord> games;
    // A history that did not read: set aside before the first write.
    bool broken;
    // A history that could not be read at all: never written over.
    bool unreadable;
    // The last game in `games` is the one the window keeps, not yet saved.
    bool lastUnsaved;
};

// Reads the history; a broken one is one line on stderr.
void LoadUserRecords(UserRecords* records);
// Adds a finished or quit game and writes the history.
void AddGameRecord(UserRecords* records, const GameRecord& game);
// Writes the last game's replay into the replays folder under a new name
// and links it from the history. The saved file's path, or "" after one
// line on stderr.
std::string SaveLastReplay(UserRecords* records, const std::string& replay);
// Where saved replays go.
std::string ReplaysFolder(const UserRecords& records);
// The local time, as the history writes it.
std::string LocalDate();
