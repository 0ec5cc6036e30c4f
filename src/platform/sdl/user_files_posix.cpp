// The player's folders as the XDG base directories name them.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/sdl/user_files.h"

namespace {

// An XDG variable counts only when it holds an absolute path; else the
// fallback under the home folder.
std::string BaseDir(const char* variable, const char* underHome) {
    const char* set = getenv(variable);
    if (set != nullptr && set[0] == '/') {
        return set;
    }
    const char* home = getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        return "";
    }
    return std::string(home) + "/" + underHome;
}

std::string GameDir(const std::string& base) {
    return base.empty() ? base : base + "/pyroskip";
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// The file a symbolic link finally points at, so that the link stays.
std::string FileBehindLinks(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return path;
    }
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

}  // namespace

std::string UserConfigDir() {
    return GameDir(BaseDir("XDG_CONFIG_HOME", ".config"));
}

std::string UserDataDir() {
    return GameDir(BaseDir("XDG_DATA_HOME", ".local/share"));
}

std::string PathInFolder(const std::string& dir, const char* name) {
    return dir + '/' + name;
}

bool MakeUserDir(const std::string& dir) {
    if (dir.empty()) {
        std::fprintf(stderr, "pyroskip: no folder for the player's files is known\n");
        return false;
    }
    // Each parent in turn, the folder itself last.
    for (size_t end = 1; end <= dir.size(); ++end) {
        if (end < dir.size() && dir[end] != '/') {
            continue;
        }
        const std::string part = dir.substr(0, end);
        struct stat info;
        if (stat(part.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            continue;
        }
        // Private, as the XDG folders are meant to be.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            std::fprintf(stderr, "pyroskip: cannot create the folder %s: %s\n", part.c_str(),
                         std::strerror(errno));
            return false;
        }
        if (stat(part.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            std::fprintf(stderr, "pyroskip: cannot create the folder %s: %s\n", part.c_str(),
                         "a file of that name is in the way");
            return false;
        }
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
    const std::string target = FileBehindLinks(path);
    std::string temporary = target + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        std::fprintf(stderr, "pyroskip: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    // The file keeps the permissions it had; a new one is the player's to
    // read and write, and others' to read.
    struct stat old;
    const mode_t mode = stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    bool written = fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
    int failure = errno;
    if (close(fd) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (written && rename(temporary.c_str(), target.c_str()) != 0) {
        written = false;
        failure = errno;
    }
    if (!written) {
        unlink(temporary.c_str());
        std::fprintf(stderr, "pyroskip: cannot write %s: %s\n", path.c_str(),
                     std::strerror(failure));
    }
    return written;
}

bool UserFileExists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

bool MoveUserFileAside(const std::string& path, const std::string& aside) {
    if (UserFileExists(aside)) {
        std::fprintf(stderr, "pyroskip: cannot move %s aside: %s is in the way\n", path.c_str(),
                     aside.c_str());
        return false;
    }
    if (rename(path.c_str(), aside.c_str()) != 0) {
        std::fprintf(stderr, "pyroskip: cannot move %s aside: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    return true;
}
