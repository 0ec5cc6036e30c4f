#include "desktop/window_session.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "desktop/board_send.h"
#include "desktop/user_records.h"
#include "front/prompts.h"
#include "front/records_choice.h"
#include "platform/core/random.h"
#include "platform/frame/frame_calls.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/dropped_file.h"
#include "platform/sdl/file_read.h"
#include "platform/sdl/front_link.h"
#include "platform/sdl/user_files.h"
#include "replay/daily.h"
#include "replay/frame_step.h"
#include "replay/replay_run.h"
#include "screens.h"
#include "shell.h"

namespace {

// Frames played before the picture is shown again at four times the speed.
constexpr int FastFrames = 4;
// While skipping ahead the window still answers its messages and Escape
// this often, and shows how far it is this often.
constexpr int64_t SkipFramesPerPump = 256;
constexpr int SkipMillisecondsPerProgress = 200;

// Big lists inside; kept out of the stack.
ReplayRecorder recorder;
UserRecords userRecords;
Replay replay;
// A replay dropped on the window, read here first so that the one playing
// stays whole when the dropped file is none.
Replay droppedReplay;
ReplayPlayer player;

// The window's tests that compare the title with the runner's picture set
// PYROSKIP_NO_TITLE_PROMPTS: the prompts lie over it.
bool promptsHidden = false;

// The records, and the newest of the replays they name that are still in
// the folder, to choose from.
void ShowRecords() {
    const std::string folder = userRecords.folder.empty() ? "" : ReplaysFolder(userRecords);
    SetFrontRecords(&frontEnd, userRecords.games, folder);
    std::vector<GameRecord> saved;
    for (auto game = userRecords.games.rbegin();
         game != userRecords.games.rend() && saved.size() < MaxListedReplays; ++game) {
        if (!folder.empty() && IsPlainReplayName(game->replay) &&
            UserFileExists(PathInFolder(folder, game->replay.c_str()))) {
            saved.insert(saved.begin(), *game);
        }
    }
    SetRecordsChoices(&frontEnd, saved, !folder.empty());
}

void ShowNotice(const std::string& text) {
    ShowFrontNotice(&frontEnd, text);
}

// A session or a replay after another in this process starts as in a new
// process: the title at level 1, no key held, the draws counted from zero.
// Else its replay would not play as it was recorded.
void StartAfresh() {
    ResetRun();
    ResetDrawCount();
}

// A daily session's game is the day's when it is the first after start-up
// and at its level; any other game of it is free play, and so is its replay.
void OnGameFinished() {
    const GameOutcome& game = recorder.watch.lastFinished;
    if (!recorder.daily.empty() && !StillTheDaily(recorder.watch)) {
        ShowNotice("Not the daily challenge: it is the first game, at level " +
                   std::to_string(DailyLevel) + ". D starts it again.");
        recorder.daily.clear();
        frontEnd.daily.clear();
    }
    if (!AddGameRecord(&userRecords, RecordOfGame(game, LocalDate(), recorder.daily))) {
        ShowNotice("Records not kept: " + LastUserFileProblem());
    } else if (userRecords.leftOut > 0) {
        ShowNotice("Your records are full: the oldest " + std::to_string(userRecords.leftOut) +
                   " games are left out");
    }
    ShowRecords();
    ShowFrontResult(&frontEnd, userRecords.games);
}

// The last finished game's replay, once; from the pause menu at any time.
void SaveLastGame() {
    if (!HasFinishedGame(recorder)) {
        ShowNotice("No finished game to save yet");
        return;
    }
    if (!FinishedGameFits(recorder)) {
        ShowNotice(TooLateForAReplay);
        return;
    }
    if (!userRecords.lastUnsaved) {
        ShowNotice("Replay already saved: " + userRecords.lastGame.replay);
        return;
    }
    const std::string path = SaveLastReplay(&userRecords, FinishedGameReplay(recorder));
    if (path.empty()) {
        ShowNotice("Replay not saved: " + LastUserFileProblem());
        return;
    }
    std::printf("pyroskip: replay saved to %s\n", ShownUserPath(path).c_str());
    std::fflush(stdout);
    ShowNotice("Replay saved: " + ShownUserPath(path));
    ShowRecords();
}

// The save key works away from play, where a notice would be in the way;
// the menu's row at any time.
void OnSaveRequest() {
    const SaveAsked asked = TakeSaveRequest();
    if (asked == SaveAskedByMenu || (asked == SaveAskedByKey && currentScreen != Play)) {
        SaveLastGame();
    }
}

// The pause and the background stand in the loop: no frame runs until the
// game may go on. False once the end is requested.
bool StandStill() {
    while (WindowStandingStill()) {
        if (ServeStandstillStep() != 0) {
            return false;
        }
        OnSaveRequest();
    }
    return true;
}

// The verdict of a replay played to its end, as the runner words it; the
// notice that shows it.
std::string ReportPlayback(const std::string& path) {
    if (player.firstBadFrame >= 0) {
        std::fprintf(stderr,
                     "pyroskip: %s: checksum differs at frame %lld: the game does not play as "
                     "recorded\n",
                     ShownUserPath(path).c_str(), static_cast<long long>(player.firstBadFrame));
        return "This replay does not play as recorded";
    }
    const std::string outcome = DescribeOutcome(player.watch);
    std::printf("pyroskip: %s: played: %s\n", ShownUserPath(path).c_str(), outcome.c_str());
    std::fflush(stdout);
    return "Replay over: " + outcome + ". Escape quits.";
}

// Reads the replay at `path` into `into`: "" when it reads, else why not.
std::string LoadReplay(const std::string& path, Replay* into) {
    std::vector<uint8_t> bytes;
    const char* problem = nullptr;
    if (!ReadWholeFile(path.c_str(), MaxReplayBytes, "longer than 16 MiB, too long for a replay",
                       &bytes, &problem)) {
        return problem;
    }
    std::string error;
    if (!ParseReplay(std::string(bytes.begin(), bytes.end()), into, &error)) {
        return error;
    }
    return "";
}

// A file dropped on the window, or a saved replay chosen in the records:
// true when it is a replay, now in `droppedReplay`. Else one line on stderr
// and in the notice, and play goes on.
bool TakeDroppedReplay(std::string* path) {
    if (TakeReplayRequest() && !frontEnd.replaysFolder.empty()) {
        *path = PathInFolder(frontEnd.replaysFolder, frontEnd.replayChosen.c_str());
    } else if (!TakeDroppedFile(path)) {
        return false;
    }
    const std::string error = LoadReplay(*path, &droppedReplay);
    if (error.empty()) {
        return true;
    }
    std::fprintf(stderr, "pyroskip: %s: %s\n", ShownUserPath(*path).c_str(), error.c_str());
#ifdef _WIN32
    const size_t slash = path->find_last_of("\\/");
#else
    const size_t slash = path->find_last_of('/');
#endif
    ShowNotice(path->substr(slash == std::string::npos ? 0 : slash + 1) + ": " + error);
    return false;
}

// Plays `replay` in a window of its own until Escape or the close button,
// and then the next replay dropped on it, if any: 0, or -1 when the platform
// cannot start.
int PlayLoadedReplay(std::string path) {
    for (;;) {
        StartAfresh();
        StartReplayPlayer(&player, &replay);
        if (InitPlatform() != 0) {
            return -1;
        }
        StartUp();
        EnableFastForward(&frontEnd);
        // R shows the records here too; playing a replay adds nothing to them.
        LoadUserRecords(&userRecords);
        ShowRecords();
        FrameStep step = ReplayStep(&player);
        std::string next;
        bool quit = HandleMessages() != 0 || !StandStill();
        // The run-up to the kept part, unseen and unheard: nothing drawn, and
        // its progress shown over the empty picture.
        SetSoundSilent(true);
        KeepFrameCalls(false);
        int shownAt = MillisecondClock() - SkipMillisecondsPerProgress;
        while (!quit && player.frame < replay.start) {
            StepFrame(&step);
            if (player.frame % SkipFramesPerPump != 0) {
                continue;
            }
            quit = HandleMessages() != 0 || EscapeHeld() || !StandStill();
            if (MillisecondClock() - shownAt >= SkipMillisecondsPerProgress) {
                shownAt = MillisecondClock();
                ShowNotice("Skipping to the game: " +
                           std::to_string(player.frame * 100 / replay.start) + " %. Escape quits.");
                Present();
            }
        }
        KeepFrameCalls(true);
        SetSoundSilent(false);
        ReanchorFramePacer();
        while (!quit && !ReplayOver(player)) {
            if (EscapeHeld()) {
                quit = true;
                break;
            }
            const int frames = frontEnd.fastForward ? FastFrames : 1;
            for (int i = 0; i < frames && !ReplayOver(player); ++i) {
                StepFrame(&step);
            }
            Present();
            quit = HandleMessages() != 0 || !StandStill();
            if (TakeDroppedReplay(&next)) {
                break;
            }
            next.clear();
        }
        if (!quit && next.empty()) {
            FrontReplayOver(&frontEnd);
            ShowNotice(ReportPlayback(path));
            // The last frame stays until the player leaves.
            while (!EscapeHeld()) {
                Present();
                if (HandleMessages() != 0 || !StandStill()) {
                    break;
                }
                TakeSaveRequest();
                if (TakeDroppedReplay(&next)) {
                    break;
                }
                next.clear();
            }
        }
        ShutdownPlatform();
        if (next.empty()) {
            return 0;
        }
        std::swap(replay, droppedReplay);
        path = next;
    }
}

// The last finished game to the player's board, only when asked.
void SendLastGame() {
    if (!HasFinishedGame(recorder)) {
        ShowNotice("No finished game to send yet");
        return;
    }
    if (!FinishedGameFits(recorder)) {
        ShowNotice("The last game began over an hour into the session: too late for a replay");
        return;
    }
    ShowNotice("Sending to the board...");
    Present();
    const PlayerSettings& settings = CurrentSettings();
    const std::string outcome =
        SendToBoard(settings.board, settings.name, FinishedGameReplay(recorder));
    std::printf("pyroskip: %s\n", outcome.c_str());
    std::fflush(stdout);
    ShowNotice(outcome);
}

// The session's own requests: the board at once; true for the daily
// challenge (from the menu at any time, by its key on the title).
bool DailyAsked() {
    const FrontRequests asked = TakeSessionRequests();
    if (asked.sendToBoard) {
        SendLastGame();
    }
    return asked.startDaily || (asked.startDailyKey && currentScreen == Title);
}

int RunOneSession(const std::string& recordPath, const std::string& daily, std::string* nextDaily) {
    nextDaily->clear();
    StartAfresh();
    if (InitPlatform() != 0) {
        return -1;
    }
    StartUp();
    StartReplayRecorder(&recorder, !recordPath.empty());
    recorder.daily = daily;
    frontEnd.daily = daily;
    if (!daily.empty()) {
        ShowNotice("Daily challenge " + daily + ": level " + std::to_string(DailyLevel) +
                   ", the first game");
    }
    LoadUserRecords(&userRecords);
    ShowRecords();
    FrameStep step = PollStep(&recorder);
    // A replay dropped on the window ends the session and is played as
    // --replay plays it.
    std::string dropped;
    if (HandleMessages() == 0 && StandStill()) {
        while (!EscapeHeld()) {
            if (StepFrame(&step)) {
                OnGameFinished();
            }
            ReportFrontScreen(&frontEnd, currentScreen == Title && !promptsHidden);
            FollowResultScreen(&frontEnd, currentScreen == GameOver || currentScreen == GameClear);
            Present();
            if (HandleMessages() != 0 || !StandStill()) {
                break;
            }
            OnSaveRequest();
            if (DailyAsked()) {
                *nextDaily = UtcToday();
                break;
            }
            if (TakeDroppedReplay(&dropped)) {
                break;
            }
            dropped.clear();
        }
    }
    // Left during play: the game is kept in the records as quit.
    GameOutcome quit;
    if (GameInPlay(recorder.watch, recorder.session.totalFrames - 1, &quit)) {
        AddGameRecord(&userRecords, RecordOfGame(quit, LocalDate(), recorder.daily));
    }
    ShutdownPlatform();
    frontEnd.daily.clear();
    int status = 0;
    if (!recordPath.empty() && !SessionRecorded(recorder)) {
        std::fprintf(stderr, "pyroskip: --record %s: %s; nothing written\n",
                     ShownUserPath(recordPath).c_str(),
                     recorder.full ? "the session outgrew the recorder" : "no frame was played");
        status = SessionWriteFailed;
    } else if (!recordPath.empty() && !WriteFileAtomically(recordPath, SessionReplay(recorder))) {
        status = SessionWriteFailed;
    }
    if (dropped.empty()) {
        return status;
    }
    std::swap(replay, droppedReplay);
    const int played = PlayLoadedReplay(dropped);
    return status != 0 ? status : played;
}

}  // namespace

bool RecordPathUsable(const std::string& path) {
    // Read nothing: only whether a regular file or nothing is there.
    static const char* const RegularFile = "a regular file";
    std::vector<uint8_t> bytes;
    const char* problem = nullptr;
    if (!ReadWholeFile(path.c_str(), 0, RegularFile, &bytes, &problem) && problem != RegularFile &&
        problem != NoSuchFile) {
        std::fprintf(stderr, "pyroskip: --record %s: %s\n", ShownUserPath(path).c_str(), problem);
        return false;
    }
    // A folder that is not there would lose the whole session at its end.
#ifdef _WIN32
    const size_t slash = path.find_last_of("\\/");
#else
    const size_t slash = path.find_last_of('/');
#endif
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? path.substr(0, 1) : path.substr(0, slash));
    if (!UserFileExists(folder)) {
        std::fprintf(stderr, "pyroskip: --record %s: no folder %s\n", ShownUserPath(path).c_str(),
                     ShownUserPath(folder).c_str());
        return false;
    }
    return true;
}

int RunWindowSession(const std::string& recordPath) {
    const char* noPrompts = std::getenv("PYROSKIP_NO_TITLE_PROMPTS");
    promptsHidden = noPrompts != nullptr && noPrompts[0] != '\0';
    int status = 0;
    // The daily challenge starts the session again on the day's seeds.
    std::string daily;
    for (;;) {
        if (!daily.empty()) {
            SetRunSeeds(DailySeeds(daily));
        }
        // A copy: the session clears the next one's date as it starts.
        const std::string playing = daily;
        const int session = RunOneSession(recordPath, playing, &daily);
        if (session != 0 && session != SessionWriteFailed) {
            return session;
        }
        status = session != 0 ? session : status;
        if (daily.empty()) {
            break;
        }
    }
    return status;
}

int PlayReplayInWindow(const std::string& path) {
    const std::string error = LoadReplay(path, &replay);
    if (!error.empty()) {
        std::fprintf(stderr, "pyroskip: %s: %s\n", ShownUserPath(path).c_str(), error.c_str());
        return SessionBadFile;
    }
    return PlayLoadedReplay(path);
}
