/*
 * Follows games by comparing the screen before and after each frame, and ties input to checksums
 * of the game's state. A recorder stores input words as runs and hashes each frame's trace line,
 * and a player feeds the words back and hashes the same lines to find the first check that
 * differs. WatchFrame serves both sides as the detector of game starts and ends. The hashes read
 * the game's global state, so CheckReplayFrame and RecordFrame must run once after each frame and
 * before the next one.
 */
#include "replay/replay_run.h"

#include "play/play_state.h"
#include "replay/trace_line.h"
#include "shell/shell.h"

const char* const GameVersion = PYROSKIP_VERSION;

namespace {

// Hits are derived from what is left of this: hp 3 at the end means 5 - 3 = 2 hits taken.
constexpr int StartingHitPoints = 5;

uint64_t HashTraceLine(uint64_t hash, int64_t frame) {
    char line[TraceLineBytes];
    return HashBytes(hash, line, FormatTraceLine(line, frame));
}

}  // namespace

// Works on the change of screen, so it must see each frame: a finish is reported once, because on
// the next frame `previous` is already the result screen.
bool WatchFrame(GameWatch* watch, int64_t frame) {
    const int previous = watch->screen;
    watch->screen = currentScreen;
    if (previous == Title && currentScreen == Play) {
        // The options are read on the title frame that chose Play, before a later visit to the
        // title can change them. An endFrame of -1 stands until the game finishes.
        watch->current = {false, options.level, options.autoMode != 0, false, frame, -1, 0};
        ++watch->gamesStarted;
        return false;
    }
    if (previous == Play && (currentScreen == GameOver || currentScreen == GameClear)) {
        GameOutcome& game = watch->current;
        game.finished = true;
        game.won = currentScreen == GameClear;
        game.endFrame = frame;
        game.hitsTaken = StartingHitPoints - playState.hp;
        watch->lastFinished = game;
        return true;
    }
    return false;
}

// Fills in a copy, so the watch still follows the game afterwards. On false `*game` is left
// untouched.
bool GameInPlay(const GameWatch& watch, int64_t lastFrame, GameOutcome* game) {
    if (watch.screen != Play) {
        return false;
    }
    *game = watch.current;
    game->finished = false;
    game->won = false;
    game->endFrame = lastFrame;
    game->hitsTaken = StartingHitPoints - playState.hp;
    return true;
}

// Only the pointer is kept, so the replay must outlive the player. The watch begins at Title
// because StartUp, which sets that screen, has not run yet.
void StartReplayPlayer(ReplayPlayer* player, const Replay* replay) {
    *player = {replay, {0, 0}, 0, HashStart, 0, -1, {Title, {}, {}, 0}};
    SetRunSeeds(replay->seeds);
}

// Moves the word cursor only; CheckReplayFrame moves the frame count. Each is due once per frame,
// or input and checks drift apart.
uint32_t NextReplayWord(ReplayPlayer* player) {
    return NextWord(player->replay->runs, &player->cursor);
}

void CheckReplayFrame(ReplayPlayer* player) {
    const Replay& replay = *player->replay;
    const int64_t frame = player->frame++;
    // Comes before the early return, so games started and finished in the run-up are seen too.
    WatchFrame(&player->watch, frame);
    // The run-up is not hashed: the recorder's game hash also begins afresh at the game's first
    // frame.
    if (frame < replay.start || player->nextCheck >= replay.checks.size()) {
        return;
    }
    player->hash = HashTraceLine(player->hash, frame);
    // The last frame's checksum may follow a check of the same frame.
    while (player->nextCheck < replay.checks.size() &&
           replay.checks[player->nextCheck].frame == frame) {
        // The hash accumulates, so one differing frame carries on into the later checks; only the
        // first mismatch tells where playback went astray.
        if (replay.checks[player->nextCheck].hash != player->hash && player->firstBadFrame < 0) {
            player->firstBadFrame = frame;
        }
        ++player->nextCheck;
    }
}

bool ReplayOver(const ReplayPlayer& player) {
    return player.frame >= player.replay->totalFrames;
}

// The reserves follow the reset of `session`, which could otherwise drop the room taken. The watch
// starts from the current screen, so the first recorded frame is compared with the screen it began
// on.
void StartReplayRecorder(ReplayRecorder* recorder, bool keepSession) {
    recorder->seeds = CurrentRunSeeds();
    recorder->daily.clear();
    recorder->session = {};
    recorder->session.gameVersion = GameVersion;
    recorder->session.seeds = recorder->seeds;
    recorder->session.runs.reserve(RecorderRuns);
    recorder->session.checks.clear();
    if (keepSession) {
        recorder->session.checks.reserve(RecorderChecks);
    }
    recorder->sessionHash = HashStart;
    recorder->keepSession = keepSession;
    recorder->full = false;
    recorder->gameStart = 0;
    recorder->gameChecks.clear();
    recorder->gameChecks.reserve(RecorderGameChecks);
    recorder->gameHash = HashStart;
    recorder->keptStart = 0;
    recorder->keptFrames = 0;
    recorder->keptChecks.clear();
    recorder->keptChecks.reserve(RecorderGameChecks);
    recorder->watch = {currentScreen, {}, {}, 0};
}

bool RecordFrame(ReplayRecorder* recorder, uint32_t word) {
    Replay& session = recorder->session;
    // Words 0, 0, 4 become the runs {0, 2} and {4, 1}. A run that has reached MaxRunFrames is
    // continued by a new one with the same word.
    if (!session.runs.empty() && session.runs.back().padBits == word &&
        session.runs.back().frames < MaxRunFrames) {
        ++session.runs.back().frames;
    } else if (session.runs.size() < RecorderRuns) {
        session.runs.push_back({word, 1});
    } else {
        recorder->full = true;
    }
    // `frame` is the index from 0, and totalFrames is then the count including it: the first frame
    // has index 0 and leaves a count of 1.
    const int64_t frame = session.totalFrames++;
    const int before = recorder->watch.screen;
    // WatchFrame stands first so that it runs even when the recorder is full; the other order
    // would skip it and lose track of the screens.
    const bool finished = WatchFrame(&recorder->watch, frame) && !recorder->full;
    // Past a day of frames no replay is read back: the checks stop there.
    if (recorder->full || session.totalFrames > MaxReplayFrames) {
        // Returning here leaves the kept fields alone, so a game finished earlier can still be
        // written: its input lies wholly in the runs before this point.
        recorder->full = true;
        return false;
    }
    if (recorder->keepSession) {
        recorder->sessionHash = HashTraceLine(recorder->sessionHash, frame);
        if (IsCheckFrame(0, session.totalFrames)) {
            session.checks.push_back({frame, recorder->sessionHash});
        }
    }
    // The hash restarts on the title frame that chose Play, and the next block adds that same
    // frame. The hashed span thus begins at gameStart, where playback begins hashing too.
    if (before == Title && recorder->watch.screen == Play) {
        recorder->gameStart = frame;
        recorder->gameChecks.clear();
        recorder->gameHash = HashStart;
    }
    // `before == Play` takes in the frame that switches to the result screen, the last one of the
    // game.
    if (before == Play || recorder->watch.screen == Play) {
        recorder->gameHash = HashTraceLine(recorder->gameHash, frame);
        if (IsCheckFrame(recorder->gameStart, session.totalFrames)) {
            recorder->gameChecks.push_back({frame, recorder->gameHash});
        }
    }
    if (finished) {
        // Within the room taken at the start: no allocation.
        recorder->keptStart = recorder->gameStart;
        recorder->keptFrames = session.totalFrames;
        recorder->keptChecks.assign(recorder->gameChecks.begin(), recorder->gameChecks.end());
        // May repeat the frame of a regular check just above; CheckReplayFrame steps over both.
        recorder->keptChecks.push_back({frame, recorder->gameHash});
    }
    return finished;
}

// Zero frames stands for no game: a kept game counts at least the frame it finished on.
bool HasFinishedGame(const ReplayRecorder& recorder) {
    return recorder.keptFrames > 0;
}

// SessionReplay needs all three: checks from the first frame, complete input, and at least one
// frame, since its last check is at totalFrames - 1.
bool SessionRecorded(const ReplayRecorder& recorder) {
    return recorder.keepSession && !recorder.full && recorder.session.totalFrames > 0;
}

// A start at exactly 216000 frames still fits. With no finished game keptStart is 0 and this is
// true, so HasFinishedGame has to be asked as well.
bool FinishedGameFits(const ReplayRecorder& recorder) {
    return recorder.keptStart <= MaxRunUpFrames;
}

// The input is taken from the session's first frame, not from the game's, because playback has to
// go through the run-up to reach the same state.
std::string FinishedGameReplay(const ReplayRecorder& recorder) {
    Replay kept;
    kept.gameVersion = GameVersion;
    kept.seeds = recorder.seeds;
    kept.daily = recorder.daily;
    kept.start = recorder.keptStart;
    kept.totalFrames = recorder.keptFrames;
    kept.checks = recorder.keptChecks;
    // The session's input up to the game's last frame.
    int64_t frames = 0;
    for (const WordRun& run : recorder.session.runs) {
        if (frames == kept.totalFrames) {
            break;
        }
        // Cuts the run in which the game ended: with runs of 100 and 50 frames and 120 to keep,
        // the second is written as 20.
        const uint64_t left = static_cast<uint64_t>(kept.totalFrames - frames);
        kept.runs.push_back({run.padBits, run.frames < left ? run.frames : left});
        frames += static_cast<int64_t>(kept.runs.back().frames);
    }
    return FormatReplay(kept);
}

// Adds the closing check to a copy, so recording can go on and a later call does not find an old
// closing check in the list.
std::string SessionReplay(const ReplayRecorder& recorder) {
    Replay session = recorder.session;
    session.daily = recorder.daily;
    session.checks.push_back({session.totalFrames - 1, recorder.sessionHash});
    return FormatReplay(session);
}

// Reads lastFinished, so a game still in progress does not hide the result of the one before it.
std::string DescribeOutcome(const GameWatch& watch) {
    const GameOutcome& game = watch.lastFinished;
    if (!game.finished) {
        return "no game finished";
    }
    return "level " + std::to_string(game.level) + (game.autoMode ? ", AUTO, " : ", ") +
           (game.won ? "won" : "lost") + " on frame " + std::to_string(game.endFrame) + ", " +
           std::to_string(game.hitsTaken) + (game.hitsTaken == 1 ? " hit" : " hits") + " taken";
}
