/*
 * Checks that the folder exists, widens its path and starts Explorer on it without waiting; each
 * failure comes back as one line for the player.
 */
#include <windows.h>

#include <string>

#include "platform/sdl/open_folder.h"
#include "platform/sdl/user_files.h"
#include "platform/sdl/wide_path.h"

std::string OpenFolderForPlayer(const std::string& folder) {
    if (!UserFileExists(folder)) {
        return "No replays folder yet: " + ShownUserPath(folder);
    }
    wchar_t wide[MaxWidePath];
    if (!WidenPath(folder.c_str(), wide)) {
        return "The replays folder cannot be shown: its path is too long";
    }
    // A Windows path holds no quote, so quoting keeps it one argument.
    std::wstring line = L"explorer.exe \"" + std::wstring(wide) + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into the command line, so it gets the string's own buffer.
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return "The replays folder cannot be shown: Explorer did not start (error " +
               std::to_string(GetLastError()) + ")";
    }
    // Closing the handles does not end Explorer; it only gives up our hold on it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return "";
}
