// The runner's dealings with Windows. Paths are used as the command line
// gives them, in the code page, which the program's manifest makes UTF-8,
// through the C library and Windows' own calls. Every output is written in binary, so that a "\n"
// stays one byte; a file is replaced by a rename that overwrites, which C's rename does not do
// here.
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "sim/system.h"
#include "sim/system_os.h"

namespace {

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

bool IsDirectory(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The C library's buffer here is 4 KiB: a calls log of a long game would go
// out in hundreds of thousands of small writes.
constexpr size_t OutputBufferBytes = 1 << 20;

volatile LONG signalsHeld = 0;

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

int OpenScriptFile(const std::string& path, bool) {
    if (path == "-") {
        return _setmode(_fileno(stdin), _O_BINARY) == -1 ? -1 : _fileno(stdin);
    }
    if (IsDirectory(path)) {
        errno = EISDIR;
        return -1;
    }
    return _open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

long ReadSome(int fd, char* buffer, size_t size) {
    return _read(fd, buffer, static_cast<unsigned>(size));
}

void CloseFile(int fd) {
    _close(fd);
}

int ProcessId() {
    return _getpid();
}

int CreateNewFile(int, const std::string& path) {
    return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                 _S_IREAD | _S_IWRITE);
}

FILE* StandardOutput() {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
    return stdout;
}

int OpenDirectOutput(const OutputPlan& plan) {
    return _open(plan.target.c_str(), _O_WRONLY | _O_TRUNC | _O_BINARY | _O_NOINHERIT);
}

FILE* StreamOf(int fd) {
    FILE* file = _fdopen(fd, "wb");
    if (file != nullptr) {
        std::setvbuf(file, nullptr, _IOFBF, OutputBufferBytes);
    }
    return file;
}

// Windows files have no mode to keep.
void KeepMode(int, uint32_t) {}

// C's rename does not overwrite here.
bool RenameOver(int, const std::string& from, const std::string& to) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) == 0) {
        errno = ErrnoOf(GetLastError());
        return false;
    }
    return true;
}

bool MakeDirectory(const std::string& path) {
    return _mkdir(path.c_str()) == 0;
}

// Windows holds no directory or file from the check on: the name is taken
// as it stands.
bool NameStillHolds(const OutputPlan&) {
    return true;
}

bool OpenHeldDirectory(const std::string&, int* fd) {
    *fd = -1;
    return true;
}

bool HoldsOtherThanAFile(int, const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0;
}

void RemoveFileNow(int, const char* path) {
    DeleteFileA(path);
}

void RemoveDirectoryNow(const char* path) {
    RemoveDirectoryA(path);
}

// The console's handler runs on a thread of its own and finds the leftovers
// noted whole or not at all: nothing to hold.
uint64_t HoldSignalsBriefly() {
    return 0;
}

void ReleaseSignals(uint64_t) {}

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

FileKey KeyOfStandardInput() {
    const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
        GetFileType(handle) != FILE_TYPE_DISK) {
        return {};
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(handle, &info) != 0) {
        return KeyOfInformation(info);
    }
    // Wine gives a file inherited as standard input its number but no
    // volume: the number alone then tells it from the outputs.
    FILE_ID_INFO id;
    if (GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id) == 0) {
        return {};
    }
    FileKey key;
    key.exists = true;
    key.device = id.VolumeSerialNumber;
    key.deviceKnown = id.VolumeSerialNumber != 0;
    // The low 64 bits, which are the file index GetFileInformationByHandle gives.
    std::memcpy(&key.inode, id.FileId.Identifier, sizeof key.inode);
    return key;
}

// Links are rare here and a file's name is what a PNG frame could take.
// Standard input ("/dev/stdin", as the runner names it everywhere) is the
// file's full name where Windows knows it; wine does not for a file handed
// down from a shell.
std::string FinalPath(const std::string& path) {
    if (path != "/dev/stdin") {
        return path;
    }
    wchar_t wide[MAX_PATH * 4];
    char narrow[MAX_PATH * 12];
    const DWORD length = GetFinalPathNameByHandleW(GetStdHandle(STD_INPUT_HANDLE), wide,
                                                   MAX_PATH * 4, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= MAX_PATH * 4 ||
        WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof narrow, nullptr, nullptr) == 0) {
        return path;
    }
    return narrow;
}

bool PlanOutputPath(const std::string& path, OutputPlan* plan, std::string* error) {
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
        if (NamesNoFile(path)) {
            *error = Failure(path, "cannot write", EISDIR);
            return false;
        }
        if (!IsDirectory(DirectoryOf(path))) {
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
        *error = ShownPath(path) + ": a read-only file; not replaced";
        return false;
    }
    // Written in place, a file with other names would be left half-written
    // by a full disk; replaced, its other names would keep the old bytes.
    if (info.nNumberOfLinks > 1) {
        *error = ShownPath(path) + ": a file with other hard links; not replaced";
        return false;
    }
    plan->existed = true;
    plan->way = OutputWay::Replace;
    return true;
}

bool PlanOutputDirectory(const std::string& path, bool* create, FileKey* key, std::string* error) {
    *key = KeyOfPath(path);
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            *error = ShownPath(path) + ": not a directory";
            return false;
        }
        *create = false;
        return true;
    }
    if (!IsDirectory(DirectoryOf(path))) {
        *error = Failure(path, "cannot create directory", ENOENT);
        return false;
    }
    *create = true;
    return true;
}

void RemoveLeftoversOnSignals() {
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void HoldSignals() {
    signalsHeld = 1;
}
