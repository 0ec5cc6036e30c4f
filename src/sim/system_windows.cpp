// The runner's dealings with Windows. Paths are used as the command line
// gives them (the system's code page), through the C library and Windows'
// own calls. Every output is written in binary, so that a "\n" stays one
// byte; a file is replaced by a rename that overwrites, which C's rename
// does not do here.
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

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

int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            return EACCES;
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS:
            return EEXIST;
        default:
            return EIO;
    }
}

size_t LastSeparator(const std::string& path) {
    return path.find_last_of("/\\");
}

std::string DirectoryOf(const std::string& path) {
    const size_t slash = LastSeparator(path);
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 || (slash == 2 && path[1] == ':') ? path.substr(0, slash + 1)
                                                        : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = LastSeparator(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An open handle on whatever the path names, file, folder or device, for
// looking at it only.
HANDLE LookAt(const std::string& path) {
    return CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

FileKey KeyOfInformation(const BY_HANDLE_FILE_INFORMATION& info) {
    FileKey key;
    key.exists = true;
    key.device = info.dwVolumeSerialNumber;
    key.inode = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return key;
}

bool DirectoryWritable(const std::string& dir) {
    const DWORD attributes = GetFileAttributesA(dir.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool CreateTemporary(const std::string& path, int slot, std::string* temporary, int* fd,
                     std::string* error) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temporary =
            path + ".partial-" + std::to_string(_getpid()) + "-" + std::to_string(counter++);
        *fd = _open(temporary->c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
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

// Into the file itself, so that its other names see the new contents too.
bool CopyInto(const std::string& from, const std::string& to, std::string* error) {
    FILE* in = std::fopen(from.c_str(), "rb");
    FILE* out = in == nullptr ? nullptr : std::fopen(to.c_str(), "r+b");
    bool ok = in != nullptr && out != nullptr;
    int saved = errno;
    char buffer[1 << 16];
    int64_t length = 0;
    while (ok) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, in);
        if (got > 0 && std::fwrite(buffer, 1, got, out) != got) {
            ok = false;
            saved = errno;
        }
        length += static_cast<int64_t>(got);
        if (got < sizeof buffer) {
            ok = ok && std::ferror(in) == 0;
            break;
        }
    }
    if (ok && (std::fflush(out) != 0 || _chsize_s(_fileno(out), length) != 0)) {
        ok = false;
        saved = errno;
    }
    if (out != nullptr && std::fclose(out) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (in != nullptr) {
        std::fclose(in);
    }
    if (!ok) {
        *error = Failure(to, "write failed", saved);
    }
    return ok;
}

bool Replace(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

// The C library's buffer here is 4 KiB: a calls log of a long game would go
// out in hundreds of thousands of small writes.
constexpr size_t OutputBufferBytes = 1 << 20;

FILE* Buffered(FILE* file) {
    if (file != nullptr) {
        std::setvbuf(file, nullptr, _IOFBF, OutputBufferBytes);
    }
    return file;
}

// ---- Leftovers, read by the console's interrupt handler -------------------------

struct LeftoverFile {
    char path[MAX_PATH + 64];
    volatile LONG noted;
};

struct Leftovers {
    LeftoverFile files[3];
    char pngDir[MAX_PATH + 64];
    volatile LONG pngNoted;
    volatile LONG pngCreated;
    volatile LONG pngFrames;
    int64_t pngEvery;
};

Leftovers leftovers = {};
volatile LONG signalsHeld = 0;

bool CopyPath(char* to, size_t size, const std::string& from) {
    if (from.size() >= size) {
        return false;
    }
    std::memcpy(to, from.c_str(), from.size() + 1);
    return true;
}

// Ctrl+C, Ctrl+Break or the console closing: the leftovers go, and the
// runner ends as Windows ends it.
BOOL WINAPI OnConsoleEvent(DWORD) {
    if (signalsHeld != 0) {
        return TRUE;
    }
    RemoveLeftovers();
    return FALSE;
}

}  // namespace

bool ReadScriptText(const std::string& path, std::string* text, std::string* error) {
    const bool standardInput = path == "-";
    const std::string name = standardInput ? "<stdin>" : Shown(path);
    FILE* file = stdin;
    if (standardInput) {
        if (_setmode(_fileno(stdin), _O_BINARY) == -1) {
            *error = name + ": cannot read: " + std::strerror(errno);
            return false;
        }
    } else {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            *error = name + ": cannot read: " + std::strerror(EISDIR);
            return false;
        }
        file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) {
            *error = name + ": cannot read: " + std::strerror(errno);
            return false;
        }
    }
    bool ok = true;
    char buffer[1 << 16];
    while (ok) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, file);
        if (text->size() + got > MaxScriptBytes) {
            *error = name + ": longer than 64 MiB, too long for a script";
            ok = false;
        } else {
            text->append(buffer, got);
        }
        if (got < sizeof buffer) {
            if (ok && std::ferror(file) != 0) {
                *error = name + ": cannot read: " + std::strerror(errno);
                ok = false;
            }
            break;
        }
    }
    if (!standardInput) {
        std::fclose(file);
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
    if (path == "-" || path.empty()) {
        return {};
    }
    const HANDLE handle = LookAt(path);
    if (handle != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION info;
        const bool known =
            GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) != 0;
        CloseHandle(handle);
        if (known) {
            return KeyOfInformation(info);
        }
        return {};
    }
    // Not there yet: its full path, in one case, as the file system ignores it.
    FileKey key;
    char full[MAX_PATH * 2];
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    if (length > 0 && length < sizeof full) {
        key.normalPath = full;
        for (char& c : key.normalPath) {
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : (c == '/' ? '\\' : c);
        }
    }
    return key;
}

bool PlanOutputFile(const std::string& path, OutputPlan* plan, std::string* error) {
    plan->path = path;
    plan->target = path;
    if (path == "-") {
        plan->way = OutputWay::Stdout;
        plan->sharable = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR;
        return true;
    }
    plan->key = KeyOfPath(path);
    const HANDLE handle = LookAt(path);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD failure = GetLastError();
        if (failure != ERROR_FILE_NOT_FOUND) {
            *error = Failure(path, "cannot write", ErrnoOf(failure));
            return false;
        }
        const std::string name = NameOf(path);
        if (name.empty() || name == "." || name == "..") {
            *error = Failure(path, "cannot write", EISDIR);
            return false;
        }
        if (!DirectoryWritable(DirectoryOf(path))) {
            *error = Failure(path, "cannot write", ENOENT);
            return false;
        }
        plan->way = OutputWay::Replace;
        return true;
    }
    BY_HANDLE_FILE_INFORMATION info = {};
    const DWORD type = GetFileType(handle);
    const bool known = type != FILE_TYPE_DISK || GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    if (!known) {
        *error = Failure(path, "cannot write", EIO);
        return false;
    }
    if (type != FILE_TYPE_DISK) {
        // A device (NUL, CON) or a pipe: there is nothing to replace.
        plan->way = OutputWay::Direct;
        plan->sharable = type == FILE_TYPE_CHAR;
        return true;
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        *error = Failure(path, "cannot write", EISDIR);
        return false;
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        *error = Shown(path) + ": a read-only file; not replaced";
        return false;
    }
    plan->existed = true;
    plan->way = info.nNumberOfLinks > 1 ? OutputWay::CopyBack : OutputWay::Replace;
    return true;
}

bool PlanOutputDirectory(const std::string& path, bool* create, FileKey* key, std::string* error) {
    *key = KeyOfPath(path);
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            *error = Shown(path) + ": not a directory";
            return false;
        }
        *create = false;
        return true;
    }
    if (!DirectoryWritable(DirectoryOf(path))) {
        *error = Failure(path, "cannot create directory", ENOENT);
        return false;
    }
    *create = true;
    return true;
}

FILE* OpenOutput(const OutputPlan& plan, int slot, std::string* temporary, std::string* error) {
    if (plan.way == OutputWay::Stdout) {
        std::fflush(stdout);
        _setmode(_fileno(stdout), _O_BINARY);
        return stdout;
    }
    if (plan.way == OutputWay::Direct) {
        FILE* file = Buffered(std::fopen(plan.target.c_str(), "wb"));
        if (file == nullptr) {
            *error = Failure(plan.path, "cannot write", errno);
        }
        return file;
    }
    int fd = -1;
    if (!CreateTemporary(plan.target, slot, temporary, &fd, error)) {
        return nullptr;
    }
    FILE* file = Buffered(_fdopen(fd, "wb"));
    if (file == nullptr) {
        *error = Failure(plan.path, "cannot write", errno);
        _close(fd);
    }
    return file;
}

bool CommitOutput(const OutputPlan& plan, const std::string& temporary, std::string* error) {
    if (plan.way == OutputWay::Replace) {
        if (!Replace(temporary, plan.target)) {
            *error = Failure(plan.path, "cannot write", ErrnoOf(GetLastError()));
            return false;
        }
        return true;
    }
    if (plan.way == OutputWay::CopyBack) {
        if (!CopyInto(temporary, plan.target, error)) {
            return false;
        }
        std::remove(temporary.c_str());
    }
    return true;
}

bool MakeOutputDirectory(const std::string& path, std::string* error) {
    if (_mkdir(path.c_str()) != 0) {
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
    _close(fd);
    return true;
}

bool PutFrameInPlace(const std::string& temporary, const std::string& path, std::string* error) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        *error = Shown(path) + ": not a regular file; not replaced";
        return false;
    }
    if (!Replace(temporary, path)) {
        *error = Failure(path, "cannot write", ErrnoOf(GetLastError()));
        return false;
    }
    CountPngFrame();
    ForgetLeftover(LeftoverFrame);
    return true;
}

void NoteLeftover(int slot, const std::string& path) {
    LeftoverFile& file = leftovers.files[slot];
    file.noted = 0;
    file.noted = CopyPath(file.path, sizeof file.path, path) ? 1 : 0;
}

void ForgetLeftover(int slot) {
    leftovers.files[slot].noted = 0;
}

void NotePngDirectory(const std::string& dir, int every, bool created) {
    leftovers.pngNoted = 0;
    leftovers.pngFrames = 0;
    leftovers.pngEvery = every;
    leftovers.pngCreated = created ? 1 : 0;
    leftovers.pngNoted =
        !dir.empty() && CopyPath(leftovers.pngDir, sizeof leftovers.pngDir, dir) ? 1 : 0;
}

void CountPngFrame() {
    leftovers.pngFrames = leftovers.pngFrames + 1;
}

void RemoveLeftovers() {
    for (LeftoverFile& file : leftovers.files) {
        if (file.noted) {
            DeleteFileA(file.path);
            file.noted = 0;
        }
    }
    if (leftovers.pngNoted) {
        char path[sizeof leftovers.pngDir + 32];
        for (int64_t i = 0; i < leftovers.pngFrames; ++i) {
            std::snprintf(path, sizeof path, "%s/frame-%06lld.png", leftovers.pngDir,
                          static_cast<long long>(i * leftovers.pngEvery));
            DeleteFileA(path);
        }
        if (leftovers.pngCreated) {
            RemoveDirectoryA(leftovers.pngDir);
        }
        leftovers.pngNoted = 0;
    }
}

void RemoveLeftoversOnSignals() {
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void HoldSignals() {
    signalsHeld = 1;
}
