// The runner's dealings with a POSIX system.
#include <fcntl.h>
#include <limits.h>
#ifndef __wasi__
#include <poll.h>
#endif
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "sim/system.h"
#include "sim/system_os.h"

namespace {

// Device and inode together name a file on a running system, so two paths to it, through a hard
// link or another directory, get equal keys. normalPath stays empty, as it is needed only for a
// file that does not exist yet.
FileKey KeyOfStat(const struct stat& info) {
    FileKey key;
    key.exists = true;
    key.device = info.st_dev;
    key.inode = info.st_ino;
    return key;
}

// The descriptor that /dev/stdout, /dev/stderr, /dev/fd/N or /proc/self/fd/N
// names: written through a copy of it, so that it keeps its offset and its
// appending, whatever it is open on.
int DescriptorOfPath(const std::string& path) {
    // These two names have no number to parse, so they are matched whole.
    if (path == "/dev/stdout") {
        return 1;
    }
    if (path == "/dev/stderr") {
        return 2;
    }
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        const size_t length = std::strlen(prefix);
        // One to five digits and nothing after them, which keeps atoi well inside an int:
        // "/dev/fd/12" gives 12, while "/dev/fd/", "/dev/fd/12a" and "/dev/fd/123456" give -1 and
        // are treated as ordinary paths.
        if (path.compare(0, length, prefix) == 0 && path.size() > length &&
            path.size() - length < 6 &&
            path.find_first_not_of("0123456789", length) == std::string::npos) {
            return std::atoi(path.c_str() + length);
        }
    }
    return -1;
}

// Held directories and files are only looked at, never read; where the
// system can, without needing the right to read them.
#ifdef O_PATH
constexpr int HoldFlags = O_PATH | O_CLOEXEC;
#else
// Without O_PATH the open asks for the right to read, so a directory or file that is writable but
// not readable cannot be held.
constexpr int HoldFlags = O_RDONLY | O_CLOEXEC;
#endif

// Holds the directory the plan's file is written in, from the check to the
// rename: whatever its path names later, the output is put there. `shown`
// is what a failure names.
bool HoldDirectory(OutputPlan* plan, const std::string& shown, std::string* error) {
    // O_DIRECTORY makes the open fail on anything else. The access check then asks about "."
    // through the descriptor, so it judges the directory that is held, not one its path may have
    // come to name. Making and renaming entries takes both write and search permission.
    plan->directory = open(DirectoryOf(plan->target).c_str(), HoldFlags | O_DIRECTORY);
    if (plan->directory < 0 || faccessat(plan->directory, ".", W_OK | X_OK, 0) != 0) {
        *error = Failure(shown, "cannot write", errno);
        return false;
    }
    plan->way = OutputWay::Replace;
    return true;
}

// The one list behind the handler, its mask and both ways of holding signals back; a signal added
// here is covered by all of them.
const int HandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

sigset_t HandledSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : HandledSignals) {
        sigaddset(&set, sig);
    }
    return set;
}

// The handled signal is itself blocked while this runs, so raise only leaves it pending. It is
// delivered under the default action once the handler returns, and the parent process sees a death
// by that signal, not an ordinary exit.
void OnSignal(int sig) {
    RemoveLeftovers();
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace

// "a/b/c" gives "a/b", "/a" gives "/" and "a" gives ".", so the result can be opened as it is. A
// path ending in a slash loses only that slash: "a/" gives "a", and its NameOf is empty.
std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int OpenScriptFile(const std::string& path, bool waitForWriter) {
    // Opened without waiting, a FIFO with no writer reads as empty at once.
    // (WASI has no FIFOs, and nothing to wait with.)
#ifdef __wasi__
    const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY;
    (void)waitForWriter;
#else
    // O_NONBLOCK stays set on the descriptor after the open, so later reads can fail with EAGAIN;
    // ReadSome waits those out.
    const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | (waitForWriter ? 0 : O_NONBLOCK);
#endif
    const int fd = path == "-" ? 0 : open(path.c_str(), flags);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) {
        return -1;
    }
    // Opening a directory for reading succeeds, so it has to be told apart here. errno is set
    // after close, which could overwrite it.
    if (S_ISDIR(info.st_mode)) {
        if (fd != 0) {
            close(fd);
        }
        errno = EISDIR;
        return -1;
    }
    return fd;
}

long ReadSome(int fd, char* buffer, size_t size) {
    for (;;) {
        const ssize_t got = read(fd, buffer, size);
        if (got >= 0) {
            return static_cast<long>(got);
        }
#ifndef __wasi__
        // A descriptor opened without waiting waits here for its bytes.
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Waits without a time limit until there are bytes or the writer has gone; the next
            // read then returns them, or 0 for the end. A signal during the wait just leads to
            // another read.
            struct pollfd ready = {fd, POLLIN, 0};
            if (poll(&ready, 1, -1) < 0 && errno != EINTR) {
                return -1;
            }
            continue;
        }
#endif
        if (errno != EINTR) {
            return -1;
        }
    }
}

void CloseFile(int fd) {
    close(fd);
}

int ProcessId() {
    return static_cast<int>(getpid());
}

// O_EXCL fails with EEXIST when the name is taken, even by a dangling link, so an existing file is
// never opened or truncated. With a held directory only the last part of the path is used. The
// umask narrows 0666.
int CreateNewFile(int directory, const std::string& path) {
    constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
    return directory >= 0 ? openat(directory, NameOf(path).c_str(), flags, 0666)
                          : open(path.c_str(), flags, 0666);
}

FILE* StandardOutput() {
    return stdout;
}

int OpenDirectOutput(const OutputPlan& plan) {
    // The copy shares the original's offset and append flag, and closing it leaves the original
    // open. Asking for 3 or above keeps it out of the place of a standard stream that is closed.
    return plan.descriptor >= 0 ? fcntl(plan.descriptor, F_DUPFD_CLOEXEC, 3)
                                : open(plan.target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
}

FILE* StreamOf(int fd) {
    // Unlike fopen, fdopen with "w" does not truncate.
    return fdopen(fd, "w");
}

void KeepMode(int fd, uint32_t mode) {
    // The umask does not apply to fchmod, so the file gets exactly this mode, whatever it was
    // created with.
    fchmod(fd, static_cast<mode_t>(mode));
}

// With a held directory both names are taken inside it, so `from` and `to` must lie side by side.
// The rename is atomic: the name holds either the old file or the new one.
bool RenameOver(int directory, const std::string& from, const std::string& to) {
    return directory >= 0
               ? renameat(directory, NameOf(from).c_str(), directory, NameOf(to).c_str()) == 0
               : std::rename(from.c_str(), to.c_str()) == 0;
}

// For a new path (held is -1) the name must still be free; for a replaced file it must lead to the
// same device and inode. The held descriptor keeps that inode from being reused, so equal numbers
// mean the same file. A link put there since is compared as itself, not as what it points to.
bool NameStillHolds(const OutputPlan& plan) {
    struct stat now;
    if (fstatat(plan.directory, NameOf(plan.target).c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT && plan.held < 0;
    }
    struct stat held;
    return plan.held >= 0 && fstat(plan.held, &held) == 0 && now.st_dev == held.st_dev &&
           now.st_ino == held.st_ino;
}

bool MakeDirectory(const std::string& path) {
    return mkdir(path.c_str(), 0777) == 0;
}

// A name that is free, or cannot be looked at, counts as false, like a regular file.
bool HoldsOtherThanAFile(int directory, const std::string& path) {
    struct stat info;
    return (directory >= 0
                ? fstatat(directory, NameOf(path).c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0
                : lstat(path.c_str(), &info) == 0) &&
           !S_ISREG(info.st_mode);
}

bool OpenHeldDirectory(const std::string& path, int* fd) {
    *fd = open(path.c_str(), HoldFlags | O_DIRECTORY);
    return *fd >= 0;
}

void RemoveFileNow(int directory, const char* path) {
    if (directory < 0) {
        unlink(path);
        return;
    }
    // The last part is found in place, as NameOf would build a string, and allocating memory is
    // not allowed in a signal handler.
    const char* slash = std::strrchr(path, '/');
    unlinkat(directory, slash != nullptr ? slash + 1 : path, 0);
}

void RemoveDirectoryNow(const char* path) {
    // rmdir fails on a directory that is not empty, so one that holds other files stays.
    rmdir(path);
}

uint64_t HoldSignalsBriefly() {
    const sigset_t set = HandledSet();
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &set, &previous);
    uint64_t held = 0;
    for (int sig : HandledSignals) {
        // Records only the signals this call newly blocked. With SIGINT as 2 and SIGTERM as 15,
        // bits 2 and 15 are set if both were open before. After HoldSignals the result is 0, so
        // the matching ReleaseSignals unblocks nothing and the lasting hold survives.
        held |= sigismember(&previous, sig) ? 0 : uint64_t{1} << sig;
    }
    return held;
}

void ReleaseSignals(uint64_t held) {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : HandledSignals) {
        if ((held >> sig) & 1) {
            sigaddset(&set, sig);
        }
    }
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

FileKey KeyOfPath(const std::string& path) {
    struct stat info;
    if (path == "-" || path.empty()) {
        return {};
    }
    const int descriptor = DescriptorOfPath(path);
    // stat follows links, so a link and its target share a key. A descriptor's path is asked
    // through the descriptor itself.
    if (descriptor >= 0 ? fstat(descriptor, &info) == 0 : stat(path.c_str(), &info) == 0) {
        return KeyOfStat(info);
    }
    FileKey key;
    char resolved[PATH_MAX];
    // The file may not exist, but its directory can be resolved: with /work/out present,
    // "out/../a.txt" run from /work gives "/work/a.txt", the same as "a.txt". If the directory
    // cannot be resolved either, the key stays empty.
    if (realpath(DirectoryOf(path).c_str(), resolved) != nullptr) {
        key.normalPath = std::string(resolved) + "/" + NameOf(path);
    }
    return key;
}

FileKey KeyOfStandardInput() {
    struct stat info;
    // A terminal or a pipe gets the empty key, since only a regular file could also be replaced as
    // an output.
    return fstat(0, &info) == 0 && S_ISREG(info.st_mode) ? KeyOfStat(info) : FileKey{};
}

std::string FinalPath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// The order of checks matters: descriptors first, then a missing path, then links, and only then
// the kind of file. A failure can come after the directory or file was opened; those descriptors
// stay in the plan.
bool PlanOutputPath(const std::string& path, OutputPlan* plan, std::string* error) {
    plan->path = path;
    plan->target = path;
    struct stat info;
    if (path == "-" || DescriptorOfPath(path) >= 0) {
        plan->way = path == "-" ? OutputWay::Stdout : OutputWay::Direct;
        plan->descriptor = path == "-" ? 1 : DescriptorOfPath(path);
        if (fstat(plan->descriptor, &info) != 0) {
            *error = Failure(path, "cannot write", errno);
            return false;
        }
        // Open for reading only: a stream the runner was started without.
        if ((fcntl(plan->descriptor, F_GETFL) & O_ACCMODE) == O_RDONLY) {
            *error = Failure(path, "cannot write", EBADF);
            return false;
        }
        plan->key = KeyOfStat(info);
        plan->sharable = S_ISCHR(info.st_mode);
        return true;
    }
    plan->key = KeyOfPath(path);
    // lstat sees a link as a link, so a dangling one is not mistaken for a new path.
    if (lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            *error = Failure(path, "cannot write", errno);
            return false;
        }
        if (NamesNoFile(path)) {
            *error = Failure(path, "cannot write", EISDIR);
            return false;
        }
        // held stays -1 and existed false, which NameStillHolds reads as a name that must still be
        // free at the rename.
        return HoldDirectory(plan, path, error);
    }
    if (S_ISLNK(info.st_mode)) {
        char resolved[PATH_MAX];
        if (stat(path.c_str(), &info) != 0 || realpath(path.c_str(), resolved) == nullptr) {
            *error =
                ShownPath(path) +
                (errno == ELOOP ? ": a loop of symbolic links" : ": a symbolic link to nothing") +
                "; not written";
            return false;
        }
        // The target becomes the resolved file, so the rename replaces that file and the link
        // stays. The stat above has also refilled info, so the checks below judge the target.
        plan->target = resolved;
    }
    if (S_ISDIR(info.st_mode)) {
        *error = Failure(path, "cannot write", EISDIR);
        return false;
    }
    if (S_ISBLK(info.st_mode)) {
        *error = ShownPath(path) + ": a block device; not written";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        // A character device, a FIFO or a socket: there is nothing to replace.
        if (access(plan->target.c_str(), W_OK) != 0) {
            *error = Failure(path, "cannot write", errno);
            return false;
        }
        plan->way = OutputWay::Direct;
        plan->sharable = S_ISCHR(info.st_mode);
        return true;
    }
    // The file to replace, held from here on and checked as held.
    if (!HoldDirectory(plan, DirectoryOf(plan->target), error)) {
        return false;
    }
    const std::string name = NameOf(plan->target);
    // The name may have changed since lstat. O_NOFOLLOW keeps a new link from being followed, and
    // O_NONBLOCK keeps a new FIFO from stalling the open. fstat then refills info from the held
    // file, on which the mode and link checks below rely.
    plan->held = openat(plan->directory, name.c_str(), HoldFlags | O_NOFOLLOW | O_NONBLOCK);
    if (plan->held < 0 || fstat(plan->held, &info) != 0 || !S_ISREG(info.st_mode)) {
        *error = ShownPath(path) + ": changed while it was looked at; not replaced";
        return false;
    }
    // Root may write any file: a file nobody may write is read-only for it too.
    if ((info.st_mode & 0222) == 0 || faccessat(plan->directory, name.c_str(), W_OK, 0) != 0) {
        *error = ShownPath(path) + ": a read-only file; not replaced";
        return false;
    }
    // Written in place, a file with other names would be left half-written
    // by a full disk; replaced, its other names would keep the old bytes.
    if (info.st_nlink > 1) {
        *error = ShownPath(path) + ": a file with other hard links; not replaced";
        return false;
    }
    plan->existed = true;
    // Keeps the permission, set-id and sticky bits and drops the file type: 0100644 becomes 0644.
    plan->mode = info.st_mode & 07777;
    return true;
}

bool PlanOutputDirectory(const std::string& path, bool* create, FileKey* key, std::string* error) {
    *key = KeyOfPath(path);
    struct stat info;
    // A link to a directory is accepted, as stat follows it.
    if (stat(path.c_str(), &info) == 0) {
        if (!S_ISDIR(info.st_mode)) {
            *error = ShownPath(path) + ": not a directory";
            return false;
        }
        if (access(path.c_str(), W_OK | X_OK) != 0) {
            *error = Failure(path, "cannot write", errno);
            return false;
        }
        *create = false;
        return true;
    }
    // stat says ENOENT for a dangling link too. If lstat then finds something, the name is taken
    // by such a link and mkdir would fail; errno is still ENOENT, which picks the message.
    if (errno != ENOENT || lstat(path.c_str(), &info) == 0) {
        *error = ShownPath(path) + ": cannot create directory: " +
                 (errno == ENOENT ? "a symbolic link to nothing" : Reason(errno));
        return false;
    }
    if (access(DirectoryOf(path).c_str(), W_OK | X_OK) != 0) {
        *error = Failure(path, "cannot create directory", errno);
        return false;
    }
    *create = true;
    return true;
}

void RemoveLeftoversOnSignals() {
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    // With all the handled signals masked, a second one cannot interrupt the removal halfway.
    action.sa_mask = HandledSet();
    for (int sig : HandledSignals) {
        sigaction(sig, &action, nullptr);
    }
}

void HoldSignals() {
    const sigset_t set = HandledSet();
    // The previous mask is not kept, as this hold is never lifted. A signal that arrives from here
    // on stays pending and the handler does not run.
    sigprocmask(SIG_BLOCK, &set, nullptr);
}
