// Recording a run into a replay and playing one back, frame by frame, around
// the shell's frames: the same for the runner, the window and the page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "replay/replay_file.h"

extern const char* const GameVersion;

// A finished game as the result screen shows it.
struct GameOutcome {
    bool finished;
    int level;
    bool autoMode;
    bool won;
    int64_t startFrame;  // the title frame that started it
    int64_t endFrame;    // the frame that showed its result
    int hitsTaken;
};

// Follows the screens from frame to frame to see games start and end.
struct GameWatch {
    int screen;
    GameOutcome current;
    GameOutcome lastFinished;
    int gamesStarted;
};

// After each frame. True on the frame a game finished.
bool WatchFrame(GameWatch* watch, int64_t frame);
// When the run is left during play: the game in progress up to `lastFrame`,
// unfinished (a game quit). False when no game is in play.
bool GameInPlay(const GameWatch& watch, int64_t lastFrame, GameOutcome* game);

// ---- Playing ---------------------------------------------------------------
struct ReplayPlayer {
    const Replay* replay;
    WordCursor cursor;
    int64_t frame;  // frames played
    uint64_t hash;
    size_t nextCheck;
    // The first checksum that differs: its frame, or -1 while all agree.
    int64_t firstBadFrame;
    GameWatch watch;
};

// Before InitPlatform: the run starts with the replay's seeds.
void StartReplayPlayer(ReplayPlayer* player, const Replay* replay);
// This frame's input word; nothing held past the end.
uint32_t NextReplayWord(ReplayPlayer* player);
// After the frame: its trace line counts into the checksum, which is
// compared at each check.
void CheckReplayFrame(ReplayPlayer* player);
bool ReplayOver(const ReplayPlayer& player);

// ---- Recording -------------------------------------------------------------
// The whole run's input and, for the run and for the game in progress, the
// checksums; the run-length code keeps a long session small. Every list has
// its room taken at the start, so that recording a frame allocates nothing.
// Room for this many changes of the input word: hours of play.
constexpr size_t RecorderRuns = size_t{1} << 18;
// A check a second for a day, and the last frame's: the whole session's.
constexpr size_t RecorderChecks = static_cast<size_t>(MaxReplayFrames / FramesPerCheck) + 1;
// A game lasts a minute at most: about 61 checks, with room to spare.
constexpr size_t RecorderGameChecks = 128;

struct ReplayRecorder {
    RunSeeds seeds;
    // The daily challenge's date when the run plays it, set after the start.
    std::string daily;
    Replay session;
    uint64_t sessionHash;
    bool keepSession;
    // Set once the input changed more often than the room allows: the
    // session can no longer be written, nor a game finished after it.
    bool full;
    // The game in progress, from the title frame that started it.
    int64_t gameStart;
    std::vector<ReplayCheck> gameChecks;
    uint64_t gameHash;
    // The last finished game: its start, its frames from start-up and its
    // checks; its input is the session's up to its end.
    int64_t keptStart;
    int64_t keptFrames;
    std::vector<ReplayCheck> keptChecks;
    GameWatch watch;
};

// After StartUp, so that the seeds are known. With `keepSession` the whole
// run is kept with checksums from its first frame.
void StartReplayRecorder(ReplayRecorder* recorder, bool keepSession);
// After each frame, with the word it ran on. True on the frame a game
// finished: its replay is then FinishedGameReplay.
bool RecordFrame(ReplayRecorder* recorder, uint32_t word);
// Whether a finished game is kept, and whether the whole session still is.
bool HasFinishedGame(const ReplayRecorder& recorder);
bool SessionRecorded(const ReplayRecorder& recorder);
// Whether the last finished game began early enough in the session for its
// run-up to fit in a replay (MaxRunUpFrames).
bool FinishedGameFits(const ReplayRecorder& recorder);
// What the player is told of a finished game that does not fit.
constexpr const char* TooLateForAReplay =
    "The last game began over an hour into the session: too late for a replay";
std::string FinishedGameReplay(const ReplayRecorder& recorder);
std::string SessionReplay(const ReplayRecorder& recorder);

// "level 5, AUTO, won on frame 3731, 2 hits taken", or "no game finished".
std::string DescribeOutcome(const GameWatch& watch);
