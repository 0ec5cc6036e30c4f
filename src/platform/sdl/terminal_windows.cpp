// A program with a window (the GUI subsystem) opens no console and starts
// without stdout and stderr, unless they were redirected. Started from a
// console, it writes there; started by a double-click, stderr is kept in a
// temporary file, so that a failed start can be shown in a message box.
#include <windows.h>

#include <cstdio>

#include "platform/core/standard_streams.h"
#include "platform/window_api/window_api.h"

namespace {

constexpr int MaxReportBytes = 2048;

FILE* captured = nullptr;

bool HasUsableHandle(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// A file Windows deletes when it is closed, at the latest when the game ends.
void CaptureStderr() {
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"pyr", 0, name) == 0) {
        return;
    }
    captured = _wfreopen(name, L"w+bD", stderr);
    if (captured == nullptr) {
        DeleteFileW(name);
    }
}

}  // namespace

void ConnectTerminal() {
    const bool outUsable = HasUsableHandle(STD_OUTPUT_HANDLE);
    const bool errUsable = HasUsableHandle(STD_ERROR_HANDLE);
    if (outUsable && errUsable) {
        FillClosedStandardStreams();
        return;
    }
    const bool console = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    if (console && !outUsable) {
        std::freopen("CONOUT$", "w", stdout);
    }
    if (console && !errUsable) {
        std::freopen("CONOUT$", "w", stderr);
    } else if (!errUsable) {
        CaptureStderr();
    }
    FillClosedStandardStreams();
}

void ReportStartFailure() {
    if (captured == nullptr) {
        return;
    }
    char text[MaxReportBytes] = {};
    std::fflush(captured);
    std::rewind(captured);
    const size_t got = std::fread(text, 1, sizeof text - 1, captured);
    text[got] = '\0';
    wchar_t wide[MaxReportBytes];
    if (got == 0 || MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, MaxReportBytes) == 0) {
        return;
    }
    MessageBoxW(nullptr, wide, L"Pyroskip", MB_OK | MB_ICONERROR);
}
