#include "platform/sdl/settings_write.h"

#include <vector>

#include "front/settings_merge.h"
#include "platform/sdl/file_read.h"
#include "platform/sdl/folder_lock.h"
#include "platform/sdl/user_files.h"

bool WriteMergedSettings(const std::string& folder, const std::string& path, PlayerSettings* loaded,
                         PlayerSettings* kept) {
    FolderLock lock = LockUserFolder(folder);
    // A file that cannot be read now counts as what this run last saw; the
    // writer refuses one that is not a regular file.
    PlayerSettings onDisk = *loaded;
    std::vector<uint8_t> bytes;
    const char* problem = nullptr;
    if (ReadWholeFile(path.c_str(), MaxSettingsBytes, "too large", &bytes, &problem)) {
        onDisk = ReadSettingsText(std::string(bytes.begin(), bytes.end()), DefaultPlayerSettings())
                     .settings;
    } else if (problem == NoSuchFile) {
        onDisk = DefaultPlayerSettings();
    }
    const PlayerSettings merged = MergeSettings(*loaded, *kept, onDisk);
    const bool written = WriteFileAtomically(path, SettingsText(merged));
    UnlockUserFolder(&lock);
    if (written) {
        *loaded = merged;
        *kept = merged;
    }
    return written;
}
