// The page's replays, beside the game's exports (game_exports.cpp):
// every game the page plays is recorded, so that the last finished one can
// be downloaded, and a replay file opened on the page is played in place of
// the player's input. The page's script passes text in through one buffer and
// reads text back as pointers to NUL-ended strings.
#include <cstdint>
#include <cstdio>
#include <string>

#include "front/front.h"
#include "page_session.h"
#include "platform.h"
#include "platform/core/random.h"
#include "platform/frame/frame_calls.h"
#include "platform/web/page.h"
#include "player_frames.h"
#include "replay/daily.h"
#include "replay/frame_step.h"
#include "replay/records.h"
#include "replay/replay_file.h"
#include "replay/replay_run.h"
#include "shell.h"

namespace {

ReplayRecorder recorder;
Replay watched;
ReplayPlayer player;
FrameStep watchStep;
bool watching = false;
// Text handed in by the page, and the last text handed out.
std::string input;
std::string output;

const char* Out(const std::string& text) {
    output = text;
    return output.c_str();
}

}  // namespace

bool PageLastGame(const std::string& date, GameRecord* game) {
    if (!HasFinishedGame(recorder)) {
        return false;
    }
    if (!recorder.daily.empty() && !StillTheDaily(recorder.watch)) {
        ShowFrontNotice(&frontEnd, "Not the daily challenge: it is the first game, at level " +
                                       std::to_string(DailyLevel) + ". D starts it again.");
        recorder.daily.clear();
        frontEnd.daily.clear();
    }
    *game = RecordOfGame(recorder.watch.lastFinished, date, recorder.daily);
    return true;
}

std::string PageStartDaily(const std::string& date) {
    if (watching || !IsDailyDate(date)) {
        return watching ? "a replay plays" : "'" + date + "' is no date YYYY-MM-DD";
    }
    StopPageSounds();
    ShutdownPlatform();
    ResetRun();
    ResetDrawCount();
    SetRunSeeds(DailySeeds(date));
    InitPlatform();
    StartUp();
    StartReplayRecorder(&recorder, false);
    recorder.daily = date;
    frontEnd.daily = date;
    playerFrames = {PollStep(&recorder), false};
    ShowFrontNotice(&frontEnd, "Daily challenge " + date + ": level " + std::to_string(DailyLevel) +
                                   ", the first game");
    return "";
}

std::string PageKeptReplay() {
    return HasFinishedGame(recorder) ? FinishedGameReplay(recorder) : "";
}

extern "C" {

// Room for `size` bytes of text from the page; the next call that takes text
// reads the first `size`.
PYROSKIP_EXPORT("pyroskip_text_buffer") char* PyroskipTextBuffer(int size) {
    input.assign(static_cast<size_t>(size < 0 ? 0 : size), '\0');
    return input.data();
}

// Right after pyroskip_start, before the first frame.
PYROSKIP_EXPORT("pyroskip_record_start") void PyroskipRecordStart() {
    StartReplayRecorder(&recorder, false);
    playerFrames.step.recorder = &recorder;
}

// After each of the player's frames: 1 on the frame a game finished.
PYROSKIP_EXPORT("pyroskip_record_frame") int PyroskipRecordFrame() {
    return playerFrames.gameFinished ? 1 : 0;
}

// The last finished game, as JSON: level, AUTO, won, tenths of a second
// survived, hits taken.
PYROSKIP_EXPORT("pyroskip_last_game") const char* PyroskipLastGame() {
    const GameRecord game = RecordOfGame(recorder.watch.lastFinished, "");
    char json[160];
    std::snprintf(json, sizeof json,
                  "{\"level\":%d,\"auto\":%s,\"won\":%s,\"tenths\":%d,\"hits\":%d}", game.level,
                  game.autoMode ? "true" : "false", game.won ? "true" : "false", game.tenths,
                  game.hits);
    return Out(json);
}

// The replay of the last finished game, with its run-up; "" when there is
// none, or when the game began too late in the session for one.
PYROSKIP_EXPORT("pyroskip_kept_replay") const char* PyroskipKeptReplay() {
    const bool kept = HasFinishedGame(recorder) && FinishedGameFits(recorder);
    return Out(kept ? FinishedGameReplay(recorder) : "");
}

// Why the last finished game keeps no replay: "" when it keeps one.
PYROSKIP_EXPORT("pyroskip_kept_replay_problem") const char* PyroskipKeptReplayProblem() {
    return Out(HasFinishedGame(recorder) && !FinishedGameFits(recorder) ? TooLateForAReplay : "");
}

// Reads the buffer as a replay: "" when it is one, else why not.
PYROSKIP_EXPORT("pyroskip_watch_load") const char* PyroskipWatchLoad() {
    std::string error;
    if (!ParseReplay(input, &watched, &error)) {
        return Out(error);
    }
    return Out("");
}

// In place of pyroskip_start: the loaded replay's seeds start the platform
// and the game.
PYROSKIP_EXPORT("pyroskip_watch_start") void PyroskipWatchStart() {
    if (watching) {
        return;
    }
    watching = true;
    StartReplayPlayer(&player, &watched);
    watchStep = ReplayStep(&player);
    StartPage(watched.seeds.platformStart);
    SetRunSeeds(watched.seeds);
    StartUp();
}

// Up to `frames` frames of the run-up before the kept part, drawn and heard
// by no one; the frames of run-up left.
PYROSKIP_EXPORT("pyroskip_watch_skip") int PyroskipWatchSkip(int frames) {
    if (!watching) {
        return 0;
    }
    KeepFrameCalls(false);
    for (int i = 0; i < frames && player.frame < watched.start; ++i) {
        StepFrame(&watchStep);
        Present();
    }
    KeepFrameCalls(true);
    return static_cast<int>(watched.start - player.frame);
}

// One frame of the replay; 0 once it is over.
PYROSKIP_EXPORT("pyroskip_watch_frame") int PyroskipWatchFrame() {
    if (!watching || ReplayOver(player)) {
        return 0;
    }
    StepFrame(&watchStep);
    if (ReplayOver(player)) {
        FrontReplayOver(&frontEnd);
    }
    Present();
    return 1;
}

// Where the replay is, as JSON: frames played, the kept part's first frame,
// all its frames, the first frame whose checksum differs (-1: none) and the
// outcome so far.
PYROSKIP_EXPORT("pyroskip_watch_state") const char* PyroskipWatchState() {
    char json[96];
    std::snprintf(
        json, sizeof json, "{\"frame\":%lld,\"start\":%lld,\"total\":%lld,\"badFrame\":%lld,",
        static_cast<long long>(player.frame), static_cast<long long>(watched.start),
        static_cast<long long>(watched.totalFrames), static_cast<long long>(player.firstBadFrame));
    return Out(std::string(json) + "\"outcome\":\"" + DescribeOutcome(player.watch) + "\"}");
}

}  // extern "C"
