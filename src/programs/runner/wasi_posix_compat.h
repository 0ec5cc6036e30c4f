// What the runner's POSIX system layer (src/sim/system_posix.cpp) uses and
// WASI lacks, for the runner built for WebAssembly, which web.cmake builds
// with this header included first. WASI has no signals to catch or hold, no
// file modes, no duplicated descriptors and no links to resolve: holding and
// catching signals do nothing, files read as writable by their owner (the
// host decides when they are opened), a mode is not changed, a descriptor
// path such as /dev/stdout cannot be written (write to "-"), and paths are
// resolved by their names alone.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

typedef unsigned sigset_t;
constexpr int SIG_BLOCK = 0;
constexpr int SIG_UNBLOCK = 1;
constexpr int SIG_SETMASK = 2;
// Not a command WASI's fcntl knows: it fails with EINVAL.
constexpr int F_DUPFD_CLOEXEC = 1030;

struct sigaction {
    void (*sa_handler)(int);
    sigset_t sa_mask;
    int sa_flags;
};

inline int sigemptyset(sigset_t* set) {
    *set = 0;
    return 0;
}

inline int sigaddset(sigset_t* set, int signal) {
    *set |= 1u << (signal & 31);
    return 0;
}

inline int sigismember(const sigset_t* set, int signal) {
    return static_cast<int>((*set >> (signal & 31)) & 1u);
}

inline int sigprocmask(int, const sigset_t*, sigset_t* previous) {
    if (previous != nullptr) {
        *previous = 0;
    }
    return 0;
}

inline int sigaction(int, const struct sigaction*, struct sigaction*) {
    return 0;
}

// WASI's stat gives the kind of a file but no permission bits.
inline int WithModes(int result, struct stat* info) {
    if (result == 0 && (info->st_mode & 07777) == 0) {
        info->st_mode |= S_ISDIR(info->st_mode) ? 0755 : 0644;
    }
    return result;
}
#define stat(path, info) WithModes(::stat(path, info), info)
#define lstat(path, info) WithModes(::lstat(path, info), info)
#define fstat(fd, info) WithModes(::fstat(fd, info), info)

inline int fchmod(int, mode_t) {
    return 0;
}

// The absolute path with "." and ".." taken out; fails as realpath does when
// nothing is there.
inline char* realpath(const char* path, char* resolved) {
    std::string full = path;
    if (full.empty() || full[0] != '/') {
        char directory[PATH_MAX];
        if (getcwd(directory, sizeof directory) == nullptr) {
            return nullptr;
        }
        full = std::string(directory) + "/" + full;
    }
    std::string out;
    for (size_t at = 0; at < full.size();) {
        size_t end = full.find('/', at);
        if (end == std::string::npos) {
            end = full.size();
        }
        const std::string part = full.substr(at, end - at);
        if (part == "..") {
            const size_t slash = out.rfind('/');
            out.erase(slash == std::string::npos ? 0 : slash);
        } else if (!part.empty() && part != ".") {
            out += "/" + part;
        }
        at = end + 1;
    }
    if (out.empty()) {
        out = "/";
    }
    struct stat info;
    if (stat(out.c_str(), &info) != 0) {
        return nullptr;
    }
    if (out.size() >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    return strcpy(resolved, out.c_str());
}
