// Where the game's data files are: under the working directory, as a game
// started from its own folder has them, or else in the installed data
// directory beside the program (bin/../share/pyroskip/), so that an installed
// game finds its sounds wherever it is started.
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform.h"
#include "platform/sdl/backend.h"

namespace {

char installedDir[PATH_MAX] = {};
bool installedDirKnown = false;

}  // namespace

const char* InstalledDataDir() {
    if (installedDirKnown) {
        return installedDir;
    }
    installedDirKnown = true;
    char* base = SDL_GetBasePath();  // the program's folder, ending in '/'
    if (base == nullptr) {
        return installedDir;
    }
    char joined[PATH_MAX];
    const int length = std::snprintf(joined, sizeof joined, "%s../share/pyroskip", base);
    SDL_free(base);
    if (length < 0 || length >= static_cast<int>(sizeof joined)) {
        return installedDir;
    }
    char resolved[PATH_MAX];
    const char* dir = realpath(joined, resolved) != nullptr ? resolved : joined;
    const size_t dirLength = std::strlen(dir);
    if (dirLength + 2 <= sizeof installedDir) {
        std::memcpy(installedDir, dir, dirLength);
        installedDir[dirLength] = '/';
        installedDir[dirLength + 1] = '\0';
    }
    return installedDir;
}

bool FindDataFile(const char* relative, char* found, size_t size) {
    if (relative[0] == '/' || access(relative, F_OK) == 0) {
        return std::snprintf(found, size, "%s", relative) < static_cast<int>(size);
    }
    const char* installed = InstalledDataDir();
    if (installed[0] == '\0') {
        return false;
    }
    const int length = std::snprintf(found, size, "%s%s", installed, relative);
    return length > 0 && length < static_cast<int>(size) && access(found, F_OK) == 0;
}
