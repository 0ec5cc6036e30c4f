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

// `folder` (ending in '/') without its last part: "/a/bin/" gives "/a/".
void CutLastPart(char* folder) {
    size_t length = std::strlen(folder);
    while (length > 1 && folder[length - 1] == '/') {
        --length;
    }
    while (length > 1 && folder[length - 1] != '/') {
        --length;
    }
    folder[length] = '\0';
}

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
    // Spelled out without "..", whether or not the folder is there: a
    // program in a build folder names a share/ that does not exist.
    char joined[PATH_MAX];
    const bool fits = std::strlen(base) < sizeof joined;
    if (fits) {
        std::memcpy(joined, base, std::strlen(base) + 1);
        CutLastPart(joined);
    }
    SDL_free(base);
    if (!fits || std::strlen(joined) + sizeof "share/pyroskip/" > sizeof joined) {
        return installedDir;
    }
    std::strcat(joined, "share/pyroskip");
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

void DescribeDataFilePlaces(const char* relative, char* text, size_t size) {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) {
        std::snprintf(cwd, sizeof cwd, ".");
    }
    const char* installed = InstalledDataDir();
    const char* between = std::strcmp(cwd, "/") == 0 ? "" : "/";
    if (installed[0] == '\0') {
        std::snprintf(text, size, "%s%s%s does not exist", cwd, between, relative);
    } else {
        std::snprintf(text, size, "neither %s%s%s nor %s%s exists", cwd, between, relative,
                      installed, relative);
    }
}
