#include "desktop/window_session.h"

#include <cstdio>
#include <vector>

#include "desktop/user_records.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/file_read.h"
#include "platform/sdl/overlay.h"
#include "platform/sdl/user_files.h"
#include "replay/replay_run.h"
#include "screens.h"
#include "shell.h"

namespace {

// Frames played before the picture is shown again at four times the speed.
constexpr int FastFrames = 4;
// While skipping ahead the window still answers its messages this often.
constexpr int64_t SkipFramesPerPump = 30;

// Big lists inside; kept out of the stack.
ReplayRecorder recorder;
UserRecords userRecords;
Replay replay;
ReplayPlayer player;

void ShowRecords() {
    std::vector<std::string> lines = RecordsLines(userRecords.games);
    if (!userRecords.folder.empty()) {
        lines.push_back("");
        lines.push_back("S saves the last game's replay into");
        lines.push_back(ReplaysFolder(userRecords));
        lines.push_back("pyroskip --replay FILE plays one.");
    }
    SetRecordsLines(lines);
}

void OnGameFinished() {
    if (!AddGameRecord(&userRecords, RecordOfGame(recorder.watch.lastFinished, LocalDate()))) {
        ShowNotice("Records not kept: " + LastUserFileProblem());
    } else if (userRecords.leftOut > 0) {
        ShowNotice("Your records are full: the oldest " + std::to_string(userRecords.leftOut) +
                   " games are left out");
    }
    ShowRecords();
}

// The last finished game's replay, once; from the pause menu at any time.
void SaveLastGame() {
    if (!HasFinishedGame(recorder)) {
        ShowNotice("No finished game to save yet");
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
    ShowNotice("Replay saved: " + userRecords.lastGame.replay);
    ShowRecords();
}

// The save key works away from play, where a notice would be in the way.
void OnSaveRequest() {
    if (currentScreen != Play) {
        SaveLastGame();
    }
}

// One frame of the game with the given word, as RunFrame plays it.
void PlayFrameFromReplay() {
    UpdateFrame(NextReplayWord(&player));
    CheckReplayFrame(&player);
}

// The verdict of a replay played to its end, as the runner words it.
void ReportPlayback(const std::string& path) {
    if (player.firstBadFrame >= 0) {
        std::fprintf(stderr,
                     "pyroskip: %s: checksum differs at frame %lld: the game does not play as "
                     "recorded\n",
                     ShownUserPath(path).c_str(), static_cast<long long>(player.firstBadFrame));
        ShowNotice("This replay does not play as recorded");
        return;
    }
    const std::string outcome = DescribeOutcome(player.watch);
    std::printf("pyroskip: %s: played: %s\n", ShownUserPath(path).c_str(), outcome.c_str());
    std::fflush(stdout);
    ShowNotice("Replay over: " + outcome + ". Escape quits.");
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
    if (InitPlatform() != 0) {
        return -1;
    }
    StartUp();
    StartReplayRecorder(&recorder, !recordPath.empty());
    LoadUserRecords(&userRecords);
    ShowRecords();
    SetReplaySaver(&SaveLastGame);
    if (HandleMessages() == 0) {
        while (!EscapeHeld()) {
            // Polling draws nothing, so taking the input before the clear
            // changes no pixel.
            UpdateFrame(PollInputWord());
            if (RecordFrame(&recorder, padBits)) {
                OnGameFinished();
            }
            Present();
            if (HandleMessages() != 0) {
                break;
            }
            if (TakeSaveRequest()) {
                OnSaveRequest();
            }
        }
    }
    ShutdownPlatform();
    if (recordPath.empty()) {
        return 0;
    }
    if (!SessionRecorded(recorder)) {
        std::fprintf(stderr, "pyroskip: --record %s: %s; nothing written\n",
                     ShownUserPath(recordPath).c_str(),
                     recorder.full ? "the session outgrew the recorder" : "no frame was played");
        return SessionWriteFailed;
    }
    return WriteFileAtomically(recordPath, SessionReplay(recorder)) ? 0 : SessionWriteFailed;
}

int PlayReplayInWindow(const std::string& path) {
    std::vector<uint8_t> bytes;
    const char* problem = nullptr;
    if (!ReadWholeFile(path.c_str(), MaxReplayBytes, "longer than 16 MiB, too long for a replay",
                       &bytes, &problem)) {
        std::fprintf(stderr, "pyroskip: %s: %s\n", ShownUserPath(path).c_str(), problem);
        return SessionBadFile;
    }
    std::string error;
    if (!ParseReplay(std::string(bytes.begin(), bytes.end()), &replay, &error)) {
        std::fprintf(stderr, "pyroskip: %s: %s\n", ShownUserPath(path).c_str(), error.c_str());
        return SessionBadFile;
    }
    StartReplayPlayer(&player, &replay);
    if (InitPlatform() != 0) {
        return -1;
    }
    StartUp();
    EnableFastForward();
    // R shows the records here too; playing a replay adds nothing to them.
    LoadUserRecords(&userRecords);
    ShowRecords();
    bool quit = HandleMessages() != 0;
    // The run-up to the kept part, unseen and unheard.
    SetSoundSilent(true);
    while (!quit && player.frame < replay.start) {
        PlayFrameFromReplay();
        quit = player.frame % SkipFramesPerPump == 0 && HandleMessages() != 0;
    }
    SetSoundSilent(false);
    ReanchorFramePacer();
    while (!quit && !ReplayOver(player)) {
        if (EscapeHeld()) {
            quit = true;
            break;
        }
        const int frames = FastForward() ? FastFrames : 1;
        for (int i = 0; i < frames && !ReplayOver(player); ++i) {
            PlayFrameFromReplay();
        }
        Present();
        quit = HandleMessages() != 0;
    }
    if (!quit) {
        ReportPlayback(path);
        // The last frame stays until the player leaves.
        while (!EscapeHeld()) {
            Present();
            if (HandleMessages() != 0) {
                break;
            }
            TakeSaveRequest();
        }
    }
    ShutdownPlatform();
    return 0;
}
