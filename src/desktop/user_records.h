// The player's records and saved replays on the disk: the history beside the
// replays folder in the user's data folder, read at start, and read again,
// merged and written whole under the folder's lock each time a game finishes
// or its replay is saved, so that two copies of the game keep both's games.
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
    // The last game this copy of the game finished, which the window keeps.
    GameRecord lastGame;
    // Its replay is not saved yet.
    bool lastUnsaved;
    // The oldest games the last write left out to keep the history readable.
    size_t leftOut;
};

// Reads the history; a broken one is one line on stderr.
void LoadUserRecords(UserRecords* records);
// Adds a finished or quit game and writes the history. False after one line
// on stderr, which LastUserFileProblem() keeps.
bool AddGameRecord(UserRecords* records, const GameRecord& game);
// Writes the last game's replay into the replays folder under a new name
// and links it from the history. The saved file's path, or "" after one
// line on stderr, which LastUserFileProblem() keeps.
std::string SaveLastReplay(UserRecords* records, const std::string& replay);
// Where saved replays go.
std::string ReplaysFolder(const UserRecords& records);
// The local time, as the history writes it.
std::string LocalDate();
