// The settings in force in the window, and the file that keeps them. The
// file's settings are the ones kept; the command line's options count for
// the run only. Nothing is written until the player changes a setting, and a
// file that could not be read stays as it was until then.
#include <cstdio>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/file_read.h"
#include "platform/sdl/overlay.h"
#include "platform/sdl/settings_merge.h"
#include "platform/sdl/settings_write.h"
#include "platform/sdl/user_files.h"

namespace {

PlayerSettings inForce = DefaultPlayerSettings();
PlayerSettings kept = DefaultPlayerSettings();
// The file as this run last read or wrote it: what differs from it in
// `kept` is what this run's player changed.
PlayerSettings loaded = DefaultPlayerSettings();
int revision = 0;
// Empty unless this run read (or looked for) the player's file.
std::string fileFolder;
std::string filePath;

void ReportBadLines(const SettingsReading& reading) {
    std::string lines;
    const int named = reading.badLines < MaxBadLinesNamed ? reading.badLines : MaxBadLinesNamed;
    for (int i = 0; i < named; ++i) {
        lines += (i == 0 ? "" : ", ") + std::to_string(reading.firstBadLines[i]);
    }
    if (reading.badLines > named) {
        lines += " and " + std::to_string(reading.badLines - named) + " more";
    }
    std::fprintf(stderr,
                 "pyroskip: settings file %s: line%s %s cannot be read; the defaults apply "
                 "there\n",
                 ShownUserPath(filePath).c_str(), reading.badLines > 1 ? "s" : "", lines.c_str());
}

void Apply(const PlayerSettings& settings) {
    SetCalmPictures(settings.calm);
    SetScreenLanguage(settings.language);
    SetSoundVolumes(settings.musicVolume, settings.effectsVolume);
    ++revision;
}

}  // namespace

void LoadPlayerSettings() {
    fileFolder = UserConfigDir();
    kept = DefaultPlayerSettings();
    if (!fileFolder.empty()) {
        filePath = PathInFolder(fileFolder, "settings.ini");
        std::vector<uint8_t> bytes;
        const char* problem = nullptr;
        if (ReadWholeFile(filePath.c_str(), MaxSettingsBytes, "larger than 64 KB", &bytes,
                          &problem)) {
            const SettingsReading reading =
                ReadSettingsText(std::string(bytes.begin(), bytes.end()), kept);
            kept = reading.settings;
            if (reading.badLines > 0) {
                ReportBadLines(reading);
            }
        } else if (problem != NoSuchFile) {
            std::fprintf(stderr,
                         "pyroskip: settings file %s cannot be read (%s); the defaults apply\n",
                         ShownUserPath(filePath).c_str(), problem);
        }
    }
    loaded = kept;
    inForce = kept;
    Apply(inForce);
    SetWindowStart(inForce.scale, inForce.fullscreen);
}

// The command line's options and the window's own keys change some of them
// behind the store's back.
const PlayerSettings& CurrentSettings() {
    inForce.calm = CalmPictures();
    inForce.language = CurrentScreenLanguage();
    inForce.fullscreen = WindowFullscreen(inForce.fullscreen);
    return inForce;
}

int SettingsRevision() {
    return revision;
}

void ChangeSettings(const PlayerSettings& changed) {
    const PlayerSettings before = CurrentSettings();
    if (!SettingsDiffer(before, changed)) {
        return;
    }
    KeepChanges(before, changed, &kept);
    if (changed.fullscreen != before.fullscreen) {
        SetFullscreen(changed.fullscreen);
    }
    inForce = changed;
    Apply(inForce);
    if (filePath.empty()) {
        return;
    }
    if (!MakeUserDir(fileFolder) || !WriteMergedSettings(fileFolder, filePath, &loaded, &kept)) {
        ShowNotice("Settings not kept: " + LastUserFileProblem());
    }
}
