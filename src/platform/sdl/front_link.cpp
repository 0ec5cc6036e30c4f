// The settings file kept for the front end, and its requests carried out.
// The file's settings are the ones kept; the command line's options count
// for the run only. Nothing is written until the player changes a setting,
// and a file that could not be read stays as it was until then.
#include "platform/sdl/front_link.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "front/first_start.h"
#include "platform.h"
#include "platform/core/system_language.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/file_read.h"
#include "platform/sdl/open_folder.h"
#include "platform/sdl/settings_write.h"
#include "platform/sdl/user_files.h"

namespace {

// Empty unless this run read (or looked for) the player's file.
std::string fileFolder;
std::string filePath;
// A settings file, readable or not, is there.
bool fileThere = false;
// The file as this run last read or wrote it: what differs from it in the
// front end's kept settings is what this run's player changed.
PlayerSettings loaded = DefaultPlayerSettings();
bool quitAsked = false;
SaveAsked saveAsked = SaveNotAsked;
FrontRequests sessionAsked = {};
bool replayAsked = false;

}  // namespace

void LoadPlayerSettings() {
    fileFolder = UserConfigDir();
    filePath.clear();
    std::string text;
    bool read = false;
    fileThere = false;
    if (!fileFolder.empty()) {
        filePath = PathInFolder(fileFolder, "settings.ini");
        std::vector<uint8_t> bytes;
        const char* problem = nullptr;
        if (ReadWholeFile(filePath.c_str(), MaxSettingsBytes, "larger than 64 KB", &bytes,
                          &problem)) {
            text.assign(bytes.begin(), bytes.end());
            read = true;
            fileThere = true;
        } else if (problem != NoSuchFile) {
            fileThere = true;
            std::fprintf(stderr,
                         "pyroskip: settings file %s cannot be read (%s); the defaults apply\n",
                         ShownUserPath(filePath).c_str(), problem);
        }
    }
    const SettingsReading reading = LoadFrontSettings(&frontEnd, read ? text.c_str() : nullptr);
    loaded = frontEnd.kept;
    // A run that knows no folder keeps nothing.
    frontEnd.storesSettings = !filePath.empty();
    frontEnd.escapeQuits = true;
    if (reading.badLines > 0) {
        std::fprintf(stderr,
                     "pyroskip: settings file %s: %s cannot be read; the defaults apply there\n",
                     ShownUserPath(filePath).c_str(), BadLinesText(reading).c_str());
    }
    ServeFrontRequests();
    SetWindowStart(frontEnd.settings.scale, frontEnd.settings.fullscreen);
}

void OfferFirstStart() {
    const char* skip = std::getenv("PYROSKIP_SKIP_FIRST_START");
    if (!frontEnd.storesSettings || fileThere || (skip != nullptr && skip[0] != '\0')) {
        return;
    }
    BeginFirstStart(&frontEnd, SystemScreenLanguage());
    ServeFrontRequests();
}

const PlayerSettings& CurrentSettings() {
    return FrontSettings(&frontEnd);
}

void ChangeSettings(const PlayerSettings& changed) {
    ChangeFrontSettings(&frontEnd, changed);
    ServeFrontRequests();
}

void ServeFrontRequests() {
    const FrontRequests asked = FrontTakeRequests(&frontEnd);
    quitAsked = quitAsked || asked.quit;
    if (asked.fullscreenChanged) {
        SetFullscreen(asked.fullscreen);
        ReportFullscreen(&frontEnd, WindowFullscreen(asked.fullscreen));
    }
    if (asked.volumesChanged) {
        SetSoundVolumes(frontEnd.settings.musicVolume, frontEnd.settings.effectsVolume);
    }
    if (asked.muteToggled && SoundMuted() != frontEnd.muted) {
        ToggleMute();
    }
    if (asked.saveReplay) {
        saveAsked = SaveAskedByMenu;
    } else if (asked.saveReplayKey && saveAsked == SaveNotAsked) {
        saveAsked = SaveAskedByKey;
    }
    sessionAsked.startDaily = sessionAsked.startDaily || asked.startDaily;
    sessionAsked.startDailyKey = sessionAsked.startDailyKey || asked.startDailyKey;
    sessionAsked.sendToBoard = sessionAsked.sendToBoard || asked.sendToBoard;
    replayAsked = replayAsked || asked.playReplay;
    if (asked.openReplaysFolder) {
        const std::string problem = OpenFolderForPlayer(frontEnd.replaysFolder);
        if (!problem.empty()) {
            std::fprintf(stderr, "pyroskip: %s\n", problem.c_str());
            ShowFrontNotice(&frontEnd, problem);
        }
    }
    // Written over what another copy of the game may have stored meanwhile.
    if (asked.storeSettings && !filePath.empty() &&
        (!MakeUserDir(fileFolder) ||
         !WriteMergedSettings(fileFolder, filePath, &loaded, &frontEnd.kept))) {
        ShowFrontNotice(&frontEnd, "Settings not kept: " + LastUserFileProblem());
    }
}

bool FrontAskedToQuit() {
    return quitAsked;
}

void ResetFrontLink() {
    quitAsked = false;
    saveAsked = SaveNotAsked;
    sessionAsked = {};
    replayAsked = false;
}

FrontRequests TakeSessionRequests() {
    const FrontRequests asked = sessionAsked;
    sessionAsked = {};
    return asked;
}

SaveAsked TakeSaveRequest() {
    const SaveAsked asked = saveAsked;
    saveAsked = SaveNotAsked;
    return asked;
}

bool TakeReplayRequest() {
    const bool asked = replayAsked;
    replayAsked = false;
    return asked;
}
