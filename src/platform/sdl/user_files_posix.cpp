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

// Where the bytes for `path` go: `path` itself when nothing is there, or
// the regular file it is or its links end at, so that a link stays. False
// with the reason for anything else, which is never replaced.
bool TargetOf(const std::string& path, std::string* target, std::string* reason) {
    *target = path;
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return true;
        }
        *reason = std::strerror(errno);
        return false;
    }
    if (S_ISLNK(info.st_mode)) {
        char resolved[PATH_MAX];
        if (stat(path.c_str(), &info) != 0 || realpath(path.c_str(), resolved) == nullptr) {
            *reason = errno == ELOOP    ? "a loop of symbolic links"
                      : errno == ENOENT ? "a symbolic link to nothing"
                                        : std::strerror(errno);
            return false;
        }
        *target = resolved;
    }
    if (S_ISDIR(info.st_mode)) {
        *reason = "a folder";
    } else if (!S_ISREG(info.st_mode)) {
        *reason = "not a regular file";
    } else if (info.st_nlink > 1) {
        // Replaced, its other names would keep the old bytes.
        *reason = "a file with other hard links";
    } else {
        return true;
    }
    return false;
}

// Still nothing, or still a regular file, at `target`: a pipe or a folder
// put there since the check is not replaced either.
bool StillReplaceable(const std::string& target) {
    struct stat info;
    return lstat(target.c_str(), &info) != 0 ? errno == ENOENT : S_ISREG(info.st_mode);
}

// A temporary file beside `near` holding `bytes`, flushed to the disk, with
// `mode`; "" with errno set when it could not be made whole.
std::string WriteTemporary(const std::string& near, const std::string& bytes, mode_t mode) {
    std::string temporary = near + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return "";
    }
    bool written = fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
    const int failure = errno;
    written = close(fd) == 0 && written;
    if (!written) {
        unlink(temporary.c_str());
        errno = failure;
        return "";
    }
    return temporary;
}

// Taking the name and failing when it is taken are one step for the
// system, so that a file another copy made meanwhile stays. EEXIST when
// something is at `to`.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        return false;
    }
    // A file system that cannot: a second name, then the first goes.
    if (link(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    unlink(from.c_str());
    return true;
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
        ReportUserFileProblem("no folder for the player's files is known");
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
            ReportUserFileProblem("cannot create the folder " + ShownUserPath(part) + ": " +
                                  std::strerror(errno));
            return false;
        }
        if (stat(part.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            ReportUserFileProblem("cannot create the folder " + ShownUserPath(part) +
                                  ": a file of that name is in the way");
            return false;
        }
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
    std::string target;
    std::string reason;
    if (!TargetOf(path, &target, &reason)) {
        ReportUserFileProblem("cannot write " + ShownUserPath(path) + ": " + reason +
                              "; it is left as it was");
        return false;
    }
    // The file keeps the permissions it had; a new one is the player's to
    // read and write, and others' to read.
    struct stat old;
    const mode_t mode = stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    const std::string temporary = WriteTemporary(target, bytes, mode);
    if (temporary.empty()) {
        ReportUserFileProblem("cannot write " + ShownUserPath(path) + ": " + std::strerror(errno));
        return false;
    }
    if (!StillReplaceable(target)) {
        unlink(temporary.c_str());
        ReportUserFileProblem("cannot write " + ShownUserPath(path) +
                              ": something other than a file took its place; it is left as it was");
        return false;
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        const int failure = errno;
        unlink(temporary.c_str());
        ReportUserFileProblem("cannot write " + ShownUserPath(path) + ": " +
                              std::strerror(failure));
        return false;
    }
    return true;
}

std::string WriteNewUserFile(const std::string& stem, const std::string& suffix,
                             const std::string& bytes) {
    constexpr int MaxNameTries = 100;
    const std::string first = stem + suffix;
    const std::string temporary = WriteTemporary(first, bytes, 0644);
    if (temporary.empty()) {
        ReportUserFileProblem("cannot write " + ShownUserPath(first) + ": " + std::strerror(errno));
        return "";
    }
    for (int n = 1; n <= MaxNameTries; ++n) {
        const std::string path = stem + (n == 1 ? "" : "-" + std::to_string(n)) + suffix;
        if (RenameNoReplace(temporary, path)) {
            return path;
        }
        if (errno != EEXIST) {
            const int failure = errno;
            unlink(temporary.c_str());
            ReportUserFileProblem("cannot write " + ShownUserPath(path) + ": " +
                                  std::strerror(failure));
            return "";
        }
    }
    unlink(temporary.c_str());
    ReportUserFileProblem(ShownUserPath(first) + ": every name like it is taken");
    return "";
}

bool UserFileExists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

bool MoveUserFileAside(const std::string& path, const std::string& aside) {
    if (!RenameNoReplace(path, aside)) {
        ReportUserFileProblem("cannot move " + ShownUserPath(path) + " aside: " +
                              (errno == EEXIST ? ShownUserPath(aside) + " is in the way"
                                               : std::string(std::strerror(errno))));
        return false;
    }
    return true;
}
