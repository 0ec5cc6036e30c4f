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

// The game names its files with '/', which Windows takes too; shown to a
// player they are spelled with backslashes throughout.
void DescribeDataFilePlaces(const char* relative, char* text, size_t size) {
    wchar_t wideCwd[MaxWidePath];
    char cwd[MaxWidePath * 3];
    const DWORD length = GetCurrentDirectoryW(MaxWidePath, wideCwd);
    if (length == 0 || length >= MaxWidePath ||
        WideCharToMultiByte(CP_UTF8, 0, wideCwd, -1, cwd, sizeof cwd, nullptr, nullptr) == 0) {
        std::snprintf(cwd, sizeof cwd, ".");
    }
    const size_t cwdLength = std::strlen(cwd);
    const char* between = cwdLength > 0 && cwd[cwdLength - 1] == '\\' ? "" : "\\";
    const char* installed = InstalledDataDir();
    if (installed[0] == '\0') {
        std::snprintf(text, size, "%s%s%s does not exist", cwd, between, relative);
    } else {
        std::snprintf(text, size, "neither %s%s%s nor %s%s exists", cwd, between, relative,
                      installed, relative);
    }
    for (char* c = text; *c != '\0'; ++c) {
        if (*c == '/') {
            *c = '\\';
        }
    }
}
