// The player's folder on Windows: %APPDATA%\Pyroskip, for settings and data
// alike, as Windows games keep them.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/sdl/user_files.h"
#include "platform/sdl/wide_path.h"

namespace {

std::string Narrow(const wchar_t* wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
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
    if (length == 0) {
        return "Windows error " + std::to_string(error);
    }
    std::string narrow = Narrow(text);
    while (!narrow.empty() && (narrow.back() == '\n' || narrow.back() == '\r' ||
                               narrow.back() == ' ' || narrow.back() == '.')) {
        narrow.pop_back();
    }
    return narrow;
}

bool IsFolder(const wchar_t* path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string AppDataDir() {
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (appData == nullptr || appData[0] == L'\0') {
        return "";
    }
    return Narrow(appData) + "\\Pyroskip";
}

bool WriteAll(HANDLE file, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(
            bytes.size() - done < 0x10000000u ? bytes.size() - done : 0x10000000u);
        DWORD wrote = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0) {
            return false;
        }
        done += wrote;
    }
    return true;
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
        std::fprintf(stderr, "pyroskip: no folder for the player's files is known\n");
        return false;
    }
    // Back from the folder itself to the first parent that is there (a
    // drive, or a share's folder for a profile kept on a server), then
    // forward again, creating each.
    std::string missing[64];
    int count = 0;
    std::string part = dir;
    while (!part.empty() && count < 64) {
        wchar_t wide[MaxWidePath];
        if (!WidenPath(part.c_str(), wide)) {
            std::fprintf(stderr, "pyroskip: cannot create the folder %s: the name is too long\n",
                         dir.c_str());
            return false;
        }
        if (IsFolder(wide)) {
            break;
        }
        missing[count++] = part;
        const size_t slash = part.find_last_of("\\/");
        part = slash == std::string::npos ? "" : part.substr(0, slash);
    }
    for (int index = count - 1; index >= 0; --index) {
        wchar_t wide[MaxWidePath];
        WidenPath(missing[index].c_str(), wide);
        if (!CreateDirectoryW(wide, nullptr) && !IsFolder(wide)) {
            std::fprintf(stderr, "pyroskip: cannot create the folder %s: %s\n",
                         missing[index].c_str(), ErrorText(GetLastError()).c_str());
            return false;
        }
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
    static unsigned counter = 0;
    const std::string temporary =
        path + ".tmp-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
    wchar_t widePath[MaxWidePath];
    wchar_t wideTemporary[MaxWidePath];
    if (!WidenPath(path.c_str(), widePath) || !WidenPath(temporary.c_str(), wideTemporary)) {
        std::fprintf(stderr, "pyroskip: cannot write %s: the name is too long\n", path.c_str());
        return false;
    }
    const HANDLE file = CreateFileW(wideTemporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "pyroskip: cannot write %s: %s\n", path.c_str(),
                     ErrorText(GetLastError()).c_str());
        return false;
    }
    bool written = WriteAll(file, bytes) && FlushFileBuffers(file);
    DWORD failure = GetLastError();
    CloseHandle(file);
    if (written &&
        !MoveFileExW(wideTemporary, widePath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        written = false;
        failure = GetLastError();
    }
    if (!written) {
        DeleteFileW(wideTemporary);
        std::fprintf(stderr, "pyroskip: cannot write %s: %s\n", path.c_str(),
                     ErrorText(failure).c_str());
    }
    return written;
}

bool UserFileExists(const std::string& path) {
    wchar_t wide[MaxWidePath];
    return WidenPath(path.c_str(), wide) && GetFileAttributesW(wide) != INVALID_FILE_ATTRIBUTES;
}

bool MoveUserFileAside(const std::string& path, const std::string& aside) {
    wchar_t widePath[MaxWidePath];
    wchar_t wideAside[MaxWidePath];
    if (!WidenPath(path.c_str(), widePath) || !WidenPath(aside.c_str(), wideAside)) {
        std::fprintf(stderr, "pyroskip: cannot move %s aside: the name is too long\n",
                     path.c_str());
        return false;
    }
    // Without MOVEFILE_REPLACE_EXISTING nothing at `aside` is replaced.
    if (!MoveFileExW(widePath, wideAside, MOVEFILE_WRITE_THROUGH)) {
        std::fprintf(stderr, "pyroskip: cannot move %s aside: %s\n", path.c_str(),
                     ErrorText(GetLastError()).c_str());
        return false;
    }
    return true;
}
