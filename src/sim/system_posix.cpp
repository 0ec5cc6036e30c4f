#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "sim/quote.h"
#include "sim/system.h"

namespace {

// More than any script needs: a year of frames, one line each, would be
// compressed into SPEC*COUNT lines anyway.
constexpr size_t MaxScriptBytes = 64 << 20;

std::string Shown(const std::string& path) {
    return Quoted(path, QuotedPathBytes);
}

std::string Failure(const std::string& path, const char* what, int error) {
    return Shown(path) + ": " + what + ": " + std::strerror(error);
}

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
    if (path == "/dev/stdout") {
        return 1;
    }
    if (path == "/dev/stderr") {
        return 2;
    }
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        const size_t length = std::strlen(prefix);
        if (path.compare(0, length, prefix) == 0 && path.size() > length &&
            path.size() - length < 6 &&
            path.find_first_not_of("0123456789", length) == std::string::npos) {
            return std::atoi(path.c_str() + length);
        }
    }
    return -1;
}

const int HandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

sigset_t HandledSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : HandledSignals) {
        sigaddset(&set, sig);
    }
    return set;
}

// Signals held back while a leftover and the file it names change together.
struct HeldSignals {
    sigset_t previous;
    HeldSignals() {
        const sigset_t set = HandledSet();
        sigprocmask(SIG_BLOCK, &set, &previous);
    }
    ~HeldSignals() { sigprocmask(SIG_SETMASK, &previous, nullptr); }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;
};

bool CreateTemporary(const std::string& path, int slot, std::string* temporary, int* fd,
                     std::string* error) {
    static unsigned counter = 0;
    const HeldSignals held;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temporary =
            path + ".partial-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        *fd = open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (*fd >= 0) {
            NoteLeftover(slot, *temporary);
            return true;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    *error = Failure(path, "cannot write", errno);
    return false;
}

bool CopyFile(const std::string& from, const std::string& to, std::string* error) {
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = in < 0 ? -1 : open(to.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    bool ok = in >= 0 && out >= 0;
    char buffer[1 << 16];
    while (ok) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < got;) {
            const ssize_t put = write(out, buffer + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR) {
                continue;
            }
            ok = put > 0;
            done += put > 0 ? put : 0;
        }
    }
    const int saved = errno;
    if (out >= 0 && close(out) != 0) {
        ok = false;
    }
    if (in >= 0) {
        close(in);
    }
    if (!ok) {
        *error = Failure(to, "write failed", saved);
    }
    return ok;
}

// ---- Leftovers, read by the signal handler --------------------------------------

constexpr size_t LeftoverPathBytes = PATH_MAX + 64;

struct LeftoverFile {
    char path[LeftoverPathBytes];
    volatile sig_atomic_t noted;
};

struct Leftovers {
    LeftoverFile files[3];
    char pngDir[LeftoverPathBytes];
    volatile sig_atomic_t pngNoted;
    volatile sig_atomic_t pngCreated;
    volatile sig_atomic_t pngFrames;
    int64_t pngEvery;
};

Leftovers leftovers = {};

bool CopyPath(char* to, const std::string& from) {
    if (from.size() >= LeftoverPathBytes) {
        return false;
    }
    std::memcpy(to, from.c_str(), from.size() + 1);
    return true;
}

// dir/frame-NNNNNN.png without snprintf, which a signal handler may not call.
void FramePath(const char* dir, int64_t frame, char* out, size_t size) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + frame % 10);
        frame /= 10;
    } while (frame > 0 || count < 6);
    size_t at = 0;
    auto put = [&](char c) {
        if (at + 1 < size) {
            out[at++] = c;
        }
    };
    for (const char* c = dir; *c != '\0'; ++c) {
        put(*c);
    }
    for (const char* c = "/frame-"; *c != '\0'; ++c) {
        put(*c);
    }
    while (count > 0) {
        put(digits[--count]);
    }
    for (const char* c = ".png"; *c != '\0'; ++c) {
        put(*c);
    }
    out[at] = '\0';
}

void OnSignal(int sig) {
    RemoveLeftovers();
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace

bool ReadScriptText(const std::string& path, std::string* text, std::string* error) {
    const bool standardInput = path == "-";
    const std::string name = standardInput ? "<stdin>" : Shown(path);
    const int fd = standardInput ? 0 : open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) {
        *error = name + ": cannot read: " + std::strerror(errno);
        return false;
    }
    bool ok = !S_ISDIR(info.st_mode);
    if (!ok) {
        *error = name + ": cannot read: " + std::strerror(EISDIR);
    }
    char buffer[1 << 16];
    while (ok) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            *error = name + ": cannot read: " + std::strerror(errno);
            ok = false;
        } else if (got == 0) {
            break;
        } else if (text->size() + static_cast<size_t>(got) > MaxScriptBytes) {
            *error = name + ": longer than 64 MiB, too long for a script";
            ok = false;
        } else {
            text->append(buffer, static_cast<size_t>(got));
        }
    }
    if (!standardInput) {
        close(fd);
    }
    return ok;
}

bool SameFile(const FileKey& a, const FileKey& b) {
    if (a.exists || b.exists) {
        return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
    }
    return !a.normalPath.empty() && a.normalPath == b.normalPath;
}

FileKey KeyOfPath(const std::string& path) {
    struct stat info;
    if (path == "-" || path.empty()) {
        return {};
    }
    const int descriptor = DescriptorOfPath(path);
    if (descriptor >= 0 ? fstat(descriptor, &info) == 0 : stat(path.c_str(), &info) == 0) {
        return KeyOfStat(info);
    }
    FileKey key;
    char resolved[PATH_MAX];
    if (realpath(DirectoryOf(path).c_str(), resolved) != nullptr) {
        key.normalPath = std::string(resolved) + "/" + NameOf(path);
    }
    return key;
}

bool PlanOutputFile(const std::string& path, OutputPlan* plan, std::string* error) {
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
        plan->key = KeyOfStat(info);
        plan->sharable = S_ISCHR(info.st_mode);
        return true;
    }
    plan->key = KeyOfPath(path);
    if (lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            *error = Failure(path, "cannot write", errno);
            return false;
        }
        const std::string name = NameOf(path);
        if (name.empty() || name == "." || name == "..") {
            *error = Failure(path, "cannot write", EISDIR);
            return false;
        }
        if (access(DirectoryOf(path).c_str(), W_OK | X_OK) != 0) {
            *error = Failure(path, "cannot write", errno);
            return false;
        }
        plan->way = OutputWay::Replace;
        return true;
    }
    if (S_ISLNK(info.st_mode)) {
        char resolved[PATH_MAX];
        if (stat(path.c_str(), &info) != 0 || realpath(path.c_str(), resolved) == nullptr) {
            *error = Shown(path) + ": a symbolic link to nothing; not written";
            return false;
        }
        plan->target = resolved;
    }
    if (S_ISDIR(info.st_mode)) {
        *error = Failure(path, "cannot write", EISDIR);
        return false;
    }
    if (S_ISBLK(info.st_mode)) {
        *error = Shown(path) + ": a block device; not written";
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
    // Root may write any file: a file nobody may write is read-only for it too.
    if ((info.st_mode & 0222) == 0 || access(plan->target.c_str(), W_OK) != 0) {
        *error = Shown(path) + ": a read-only file; not replaced";
        return false;
    }
    if (access(DirectoryOf(plan->target).c_str(), W_OK | X_OK) != 0) {
        *error = Failure(DirectoryOf(plan->target), "cannot write", errno);
        return false;
    }
    plan->existed = true;
    plan->mode = info.st_mode & 07777;
    plan->way = info.st_nlink > 1 ? OutputWay::CopyBack : OutputWay::Replace;
    return true;
}

bool PlanOutputDirectory(const std::string& path, bool* create, FileKey* key, std::string* error) {
    *key = KeyOfPath(path);
    struct stat info;
    if (stat(path.c_str(), &info) == 0) {
        if (!S_ISDIR(info.st_mode)) {
            *error = Shown(path) + ": not a directory";
            return false;
        }
        if (access(path.c_str(), W_OK | X_OK) != 0) {
            *error = Failure(path, "cannot write", errno);
            return false;
        }
        *create = false;
        return true;
    }
    if (errno != ENOENT || lstat(path.c_str(), &info) == 0) {
        *error = Shown(path) + ": cannot create directory: " +
                 (errno == ENOENT ? "a symbolic link to nothing" : std::strerror(errno));
        return false;
    }
    if (access(DirectoryOf(path).c_str(), W_OK | X_OK) != 0) {
        *error = Failure(path, "cannot create directory", errno);
        return false;
    }
    *create = true;
    return true;
}

FILE* OpenOutput(const OutputPlan& plan, int slot, std::string* temporary, std::string* error) {
    int fd = -1;
    if (plan.way == OutputWay::Stdout) {
        return stdout;
    }
    if (plan.way == OutputWay::Direct) {
        fd = plan.descriptor >= 0 ? fcntl(plan.descriptor, F_DUPFD_CLOEXEC, 3)
                                  : open(plan.target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            *error = Failure(plan.path, "cannot write", errno);
            return nullptr;
        }
    } else {
        if (!CreateTemporary(plan.target, slot, temporary, &fd, error)) {
            return nullptr;
        }
        if (plan.existed) {
            fchmod(fd, plan.mode);
        }
    }
    FILE* file = fdopen(fd, "w");
    if (file == nullptr) {
        *error = Failure(plan.path, "cannot write", errno);
        close(fd);
    }
    return file;
}

bool CommitOutput(const OutputPlan& plan, const std::string& temporary, std::string* error) {
    if (plan.way == OutputWay::Replace) {
        if (std::rename(temporary.c_str(), plan.target.c_str()) != 0) {
            *error = Failure(plan.path, "cannot write", errno);
            return false;
        }
        return true;
    }
    if (plan.way == OutputWay::CopyBack) {
        if (!CopyFile(temporary, plan.target, error)) {
            return false;
        }
        unlink(temporary.c_str());
    }
    return true;
}

bool MakeOutputDirectory(const std::string& path, std::string* error) {
    if (mkdir(path.c_str(), 0777) != 0) {
        *error = Failure(path, "cannot create directory", errno);
        return false;
    }
    return true;
}

bool CreateTemporaryBeside(const std::string& path, int slot, std::string* temporary,
                           std::string* error) {
    int fd = -1;
    if (!CreateTemporary(path, slot, temporary, &fd, error)) {
        return false;
    }
    close(fd);
    return true;
}

bool PutFrameInPlace(const std::string& temporary, const std::string& path, std::string* error) {
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        *error = Shown(path) + ": not a regular file; not replaced";
        return false;
    }
    // Counted as written in the same step as it appears, for the cleanup.
    const HeldSignals held;
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        *error = Failure(path, "cannot write", errno);
        return false;
    }
    CountPngFrame();
    ForgetLeftover(LeftoverFrame);
    return true;
}

void NoteLeftover(int slot, const std::string& path) {
    LeftoverFile& file = leftovers.files[slot];
    file.noted = 0;
    file.noted = CopyPath(file.path, path) ? 1 : 0;
}

void ForgetLeftover(int slot) {
    leftovers.files[slot].noted = 0;
}

void NotePngDirectory(const std::string& dir, int every, bool created) {
    leftovers.pngNoted = 0;
    leftovers.pngFrames = 0;
    leftovers.pngEvery = every;
    leftovers.pngCreated = created ? 1 : 0;
    leftovers.pngNoted = !dir.empty() && CopyPath(leftovers.pngDir, dir) ? 1 : 0;
}

void CountPngFrame() {
    leftovers.pngFrames = leftovers.pngFrames + 1;
}

void RemoveLeftovers() {
    for (LeftoverFile& file : leftovers.files) {
        if (file.noted) {
            unlink(file.path);
            file.noted = 0;
        }
    }
    if (leftovers.pngNoted) {
        char path[LeftoverPathBytes + 32];
        for (int64_t i = 0; i < leftovers.pngFrames; ++i) {
            FramePath(leftovers.pngDir, i * leftovers.pngEvery, path, sizeof path);
            unlink(path);
        }
        if (leftovers.pngCreated) {
            rmdir(leftovers.pngDir);
        }
        leftovers.pngNoted = 0;
    }
}

void RemoveLeftoversOnSignals() {
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    action.sa_mask = HandledSet();
    for (int sig : HandledSignals) {
        sigaction(sig, &action, nullptr);
    }
}

void HoldSignals() {
    const sigset_t set = HandledSet();
    sigprocmask(SIG_BLOCK, &set, nullptr);
}
