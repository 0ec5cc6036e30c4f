// Where the game's data files are on Windows: under the working directory,
// as a game started from its own folder has them, or else beside the
// executable, where the release keeps them, so that a double-click or a
// shortcut that starts the game in another folder still finds its sounds.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/wide_path.h"

namespace {

char programDir[MaxWidePath * 3] = {};
bool programDirKnown = false;

bool FileExists(const char* path) {
    wchar_t wide[MaxWidePath];
    return WidenPath(path, wide) && GetFileAttributesW(wide) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

const char* InstalledDataDir() {
    if (programDirKnown) {
        return programDir;
    }
    programDirKnown = true;
    char* base = SDL_GetBasePath();  // the executable's folder, in UTF-8, ending in '\'
    if (base != nullptr && std::strlen(base) < sizeof programDir) {
        std::memcpy(programDir, base, std::strlen(base) + 1);
    }
    SDL_free(base);
    return programDir;
}

bool FindDataFile(const char* relative, char* found, size_t size) {
    if (FileExists(relative)) {
        return std::snprintf(found, size, "%s", relative) < static_cast<int>(size);
    }
    const char* installed = InstalledDataDir();
    if (installed[0] == '\0') {
        return false;
    }
    const int length = std::snprintf(found, size, "%s%s", installed, relative);
    return length > 0 && length < static_cast<int>(size) && FileExists(found);
}
