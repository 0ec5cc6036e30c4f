// Starts a program with its standard handles as Windows gives them, which a
// shell's redirections cannot do under wine: some of them missing (wine gives
// a closed descriptor to a file of its own before the program starts), or
// standard input a file that Windows opened (wine hands a shell's file down
// without its volume or name).
// Usage: pyroskip-launch.exe STREAMS PROGRAM [ARGUMENT...]
// STREAMS names the missing ones: i for input, o for output, e for error,
// - for none; or it is <FILE, the file standard input reads. Ends with the
// program's status; 125 to 127 are its own.
#include <windows.h>

#include <string>

namespace {

// An argument as the program's C library splits its command line again; the
// tests pass none with quotes or a trailing backslash in it.
void Append(std::wstring& command, const wchar_t* argument) {
    if (!command.empty()) {
        command += L' ';
    }
    command += L'"';
    command += argument;
    command += L'"';
}

HANDLE Kept(const std::wstring& missing, wchar_t letter, DWORD which) {
    return missing.find(letter) == std::wstring::npos ? GetStdHandle(which) : nullptr;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        return 125;
    }
    const bool inputFile = argv[1][0] == L'<';
    const std::wstring missing = inputFile ? L"-" : argv[1];
    std::wstring command;
    for (int i = 2; i < argc; ++i) {
        Append(command, argv[i]);
    }
    STARTUPINFOW start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = Kept(missing, L'i', STD_INPUT_HANDLE);
    if (inputFile) {
        SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
        start.hStdInput = CreateFileW(argv[1] + 1, GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      &inherited, OPEN_EXISTING, 0, nullptr);
        if (start.hStdInput == INVALID_HANDLE_VALUE) {
            return 125;
        }
    }
    start.hStdOutput = Kept(missing, L'o', STD_OUTPUT_HANDLE);
    start.hStdError = Kept(missing, L'e', STD_ERROR_HANDLE);
    PROCESS_INFORMATION process = {};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                       &process) == 0) {
        return 126;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 127;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}
