// The player's folder on Windows: %APPDATA%\Pyroskip, for settings and data
// alike, as Windows games keep them.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/sdl/user_files.h"
#include "platform/sdl/wide_path.h"

namespace {

// Windows converts in two passes: the first call only measures, the second fills. The -1 counts
// the terminator in both, so a path of four letters measures 5.
std::string Narrow(const wchar_t* wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    // 0 is a failed conversion and 1 an empty text's lone terminator; stopping here also keeps
    // size - 1 below from going negative.
    if (size <= 1) {
        return "";
    }
    std::string narrow(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, narrow.data(), size, nullptr, nullptr);
    narrow.resize(static_cast<size_t>(size - 1));
    return narrow;
}

// Windows' own words for an error, on one line.
std::string ErrorText(DWORD error) {
    wchar_t text[512];
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                       0, text, sizeof text / sizeof text[0], nullptr);
    // Windows has no text for this number, or it does not fit in the buffer; the number alone
    // still tells something.
    if (length == 0) {
        return "Windows error " + std::to_string(error);
    }
    std::string narrow = Narrow(text);
    // System messages end in a full stop and a line break, which would split the caller's one-line
    // report: "Access is denied.\r\n" becomes "Access is denied".
    while (!narrow.empty() && (narrow.back() == '\n' || narrow.back() == '\r' ||
                               narrow.back() == ' ' || narrow.back() == '.')) {
        narrow.pop_back();
    }
    return narrow;
}

bool IsFolder(const wchar_t* path) {
    const DWORD attributes = GetFileAttributesW(path);
    // INVALID_FILE_ATTRIBUTES has every bit set, the folder bit too, so without the first test a
    // missing path would pass for a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string AppDataDir() {
    const wchar_t* appData = _wgetenv(L"APPDATA");
    // The empty result travels through UserConfigDir and UserDataDir to MakeUserDir, which reports
    // it.
    if (appData == nullptr || appData[0] == L'\0') {
        return "";
    }
    return Narrow(appData) + "\\Pyroskip";
}

bool WriteAll(HANDLE file, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // WriteFile counts in a DWORD, which a size_t may exceed, so one call gets at most
        // 0x10000000 bytes (256 MiB): 600 MiB go out as 256, 256 and 88.
        const DWORD chunk = static_cast<DWORD>(
            bytes.size() - done < 0x10000000u ? bytes.size() - done : 0x10000000u);
        DWORD wrote = 0;
        // A call that succeeds but writes nothing counts as a failure, since `done` would stand
        // still and the loop never end.
        if (!WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0) {
            return false;
        }
        done += wrote;
    }
    return true;
}

// Nothing at `path`, or a regular file with no other name: what a write may
// replace. The reason otherwise.
bool Replaceable(const wchar_t* path, std::string* reason) {
    // Asks for attributes only and shares everything, so that a file open elsewhere can still be
    // looked at. Backup semantics let a folder be opened, and the reparse flag opens a link itself
    // instead of what it points to.
    const HANDLE file = CreateFileW(
        path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Only a missing file leaves the name free. A missing parent folder is a different error
        // and is refused, so MakeUserDir has to come first.
        if (error == ERROR_FILE_NOT_FOUND) {
            return true;
        }
        *reason = ErrorText(error);
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info = {};
    // Names such as NUL open as devices, not as files on a disk.
    const bool disk = GetFileType(file) == FILE_TYPE_DISK;
    const bool known = disk && GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (!known) {
        *reason = "not a regular file";
    } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        *reason = "a folder";
    } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        *reason = "a link, which this game does not write through";
    } else if (info.nNumberOfLinks > 1) {
        *reason = "a file with other hard links";
    } else {
        return true;
    }
    return false;
}

// A temporary file beside `near` holding `bytes`, flushed to the disk; false
// with the error when it could not be made whole.
bool WriteTemporary(const std::string& near, const std::string& bytes,
                    wchar_t (&wideTemporary)[MaxWidePath], DWORD* failure) {
    // The process id keeps two running copies apart and the counter two writes of one copy:
    // a.cfg.tmp-4120-1, then a.cfg.tmp-4120-2. Staying in the same folder keeps the later rename
    // on one volume.
    static unsigned counter = 0;
    const std::string temporary =
        near + ".tmp-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
    if (!WidenPath(temporary.c_str(), wideTemporary)) {
        *failure = ERROR_FILENAME_EXCED_RANGE;
        return false;
    }
    // CREATE_NEW fails rather than overwrite a file that has this name already; sharing nothing
    // keeps others from opening it half written.
    const HANDLE file = CreateFileW(wideTemporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *failure = GetLastError();
        return false;
    }
    // Flushed before any rename, so that the final name does not come to stand for bytes still in
    // the cache.
    const bool written = WriteAll(file, bytes) && FlushFileBuffers(file);
    *failure = GetLastError();
    // Closed before the delete, which would fail while this unshared handle is open, as would the
    // caller's rename.
    CloseHandle(file);
    if (!written) {
        DeleteFileW(wideTemporary);
    }
    return written;
}

}  // namespace

std::string UserConfigDir() {
    return AppDataDir();
}

std::string UserDataDir() {
    return AppDataDir();
}

std::string PathInFolder(const std::string& dir, const char* name) {
    return dir + '\\' + name;
}

bool MakeUserDir(const std::string& dir) {
    if (dir.empty()) {
        ReportUserFileProblem("no folder for the player's files is known");
        return false;
    }
    // Back from the folder itself to the first parent that is there (a
    // drive, or a share's folder for a profile kept on a server), then
    // forward again, creating each.
    std::string missing[64];
    int count = 0;
    std::string part = dir;
    // With only C:\A there, C:\A\B\C collects C:\A\B\C and C:\A\B, longest first, and stops at
    // C:\A.
    while (!part.empty() && count < 64) {
        wchar_t wide[MaxWidePath];
        if (!WidenPath(part.c_str(), wide)) {
            ReportUserFileProblem("cannot create the folder " + ShownUserPath(dir) +
                                  ": the name is too long");
            return false;
        }
        if (IsFolder(wide)) {
            break;
        }
        missing[count++] = part;
        const size_t slash = part.find_last_of("\\/");
        part = slash == std::string::npos ? "" : part.substr(0, slash);
    }
    // Backwards through the list, so that each parent exists before its child: C:\A\B, then
    // C:\A\B\C.
    for (int index = count - 1; index >= 0; --index) {
        wchar_t wide[MaxWidePath];
        WidenPath(missing[index].c_str(), wide);
        // Creation also fails when another process made the folder meanwhile; that is as good as
        // having made it.
        if (!CreateDirectoryW(wide, nullptr) && !IsFolder(wide)) {
            ReportUserFileProblem("cannot create the folder " + ShownUserPath(missing[index]) +
                                  ": " + ErrorText(GetLastError()));
            return false;
        }
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
    wchar_t widePath[MaxWidePath];
    wchar_t wideTemporary[MaxWidePath];
    if (!WidenPath(path.c_str(), widePath)) {
        ReportUserFileProblem("cannot write " + ShownUserPath(path) + ": the name is too long");
        return false;
    }
    std::string reason;
    // Checked before anything is written, so a refusal leaves no temporary file behind.
    if (!Replaceable(widePath, &reason)) {
        ReportUserFileProblem("cannot write " + ShownUserPath(path) + ": " + reason +
                              "; it is left as it was");
        return false;
    }
    DWORD failure = 0;
    bool written = WriteTemporary(path, bytes, wideTemporary, &failure);
    // The old file keeps its name until the new one is complete on the disk; a failure before this
    // leaves the old contents in place.
    if (written &&
        !MoveFileExW(wideTemporary, widePath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        written = false;
        // Read before DeleteFileW, which may set an error of its own.
        failure = GetLastError();
        DeleteFileW(wideTemporary);
    }
    if (!written) {
        ReportUserFileProblem("cannot write " + ShownUserPath(path) + ": " + ErrorText(failure));
    }
    return written;
}

// Writes the bytes once, then offers that file one name after another: shot.png, shot-2.png, up to
// shot-100.png. Returns the name it got, or an empty string after reporting why not.
std::string WriteNewUserFile(const std::string& stem, const std::string& suffix,
                             const std::string& bytes) {
    constexpr int MaxNameTries = 100;
    const std::string first = stem + suffix;
    wchar_t wideTemporary[MaxWidePath];
    DWORD failure = 0;
    if (!WriteTemporary(first, bytes, wideTemporary, &failure)) {
        ReportUserFileProblem("cannot write " + ShownUserPath(first) + ": " + ErrorText(failure));
        return "";
    }
    for (int n = 1; n <= MaxNameTries; ++n) {
        const std::string path = stem + (n == 1 ? "" : "-" + std::to_string(n)) + suffix;
        wchar_t widePath[MaxWidePath];
        if (!WidenPath(path.c_str(), widePath)) {
            break;
        }
        // Without MOVEFILE_REPLACE_EXISTING a file another copy saved
        // meanwhile stays.
        if (MoveFileExW(wideTemporary, widePath, MOVEFILE_WRITE_THROUGH)) {
            return path;
        }
        failure = GetLastError();
        // Only a taken name is worth another number; other errors end the search.
        if (failure != ERROR_ALREADY_EXISTS && failure != ERROR_FILE_EXISTS) {
            DeleteFileW(wideTemporary);
            ReportUserFileProblem("cannot write " + ShownUserPath(path) + ": " +
                                  ErrorText(failure));
            return "";
        }
    }
    DeleteFileW(wideTemporary);
    ReportUserFileProblem(ShownUserPath(first) + ": every name like it is taken");
    return "";
}

// True for a folder or a link as well, as only the attributes are asked for.
bool UserFileExists(const std::string& path) {
    wchar_t wide[MaxWidePath];
    return WidenPath(path.c_str(), wide) && GetFileAttributesW(wide) != INVALID_FILE_ATTRIBUTES;
}

bool MoveUserFileAside(const std::string& path, const std::string& aside) {
    wchar_t widePath[MaxWidePath];
    wchar_t wideAside[MaxWidePath];
    if (!WidenPath(path.c_str(), widePath) || !WidenPath(aside.c_str(), wideAside)) {
        ReportUserFileProblem("cannot move " + ShownUserPath(path) +
                              " aside: the name is too long");
        return false;
    }
    // Without MOVEFILE_REPLACE_EXISTING nothing at `aside` is replaced.
    if (!MoveFileExW(widePath, wideAside, MOVEFILE_WRITE_THROUGH)) {
        ReportUserFileProblem("cannot move " + ShownUserPath(path) +
                              " aside: " + ErrorText(GetLastError()));
        return false;
    }
    return true;
}
