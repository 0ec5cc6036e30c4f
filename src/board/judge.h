// What the board makes of a submitted replay: read it (cheap, and all a bad
// file costs), then play it through with the game's own code and say which
// board it belongs on, or why it is on none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "replay/player_name.h"
#include "replay/replay_file.h"

// Larger bodies are refused before they are read whole.
constexpr size_t MaxSubmissionBytes = 1u << 20;
// A game lasts a minute; with its title and result screens around it, three
// minutes of frames are more than one game's worth.
constexpr int64_t MaxSubmissionFrames = 3 * 60 * 60;

struct Refusal {
    int status;  // HTTP status
    std::string reason;
};

// A run the board lists: its outcome, as the server played it.
struct BoardRun {
    int64_t id;
    std::string hash;  // SHA-256 of the replay as its writer would write it
    std::string name;
    std::string board;  // "level/5", "daily/2026-12-18"
    std::string daily;  // the date, "" for free play
    std::string gameVersion;
    int level;
    bool won;
    int hits;
    int64_t lasted;    // frames from the game's start to its result
    int64_t endFrame;  // the frame its result showed
    int64_t frames;
    int64_t rank;  // 1 = first on its board, 0 when not known
};

// A name of 1 to 24 characters of UTF-8, none of them a control character.
bool CheckPlayerName(const std::string& name, Refusal* refusal);

// Reads the body as a replay the board could list, before any frame is
// played: its format, its end line's hash (an edited file goes no further),
// its length in frames, its game version. Fills the run's hash.
bool ReadSubmission(const std::string& body, Replay* replay, BoardRun* run, Refusal* refusal);

// Plays a replay that ReadSubmission took through (one at a time in a
// process) and fills the run's outcome and board; false when it does not
// verify or belongs on no board.
// `today` is the UTC date: no daily challenge of a later day is taken.
bool JudgeSubmission(const Replay& replay, const std::string& today, BoardRun* run,
                     Refusal* refusal);
