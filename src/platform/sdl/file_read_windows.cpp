#include <windows.h>

#include "platform/sdl/file_read.h"
#include "platform/sdl/wide_path.h"

const char* const NoSuchFile = "No such file or directory";

// Windows' own calls, so that a folder named in any language works. A device
// name (CON, NUL, COM1) or a pipe opens as something other than a disk file
// and is refused before anything is read.
bool ReadWholeFile(const char* path, uint64_t maxBytes, const char* tooLarge,
                   std::vector<uint8_t>* bytes, const char** problem) {
    *problem = nullptr;
    wchar_t wide[MaxWidePath];
    if (!WidenPath(path, wide)) {
        *problem = "path too long or not UTF-8";
        return false;
    }
    const HANDLE file = CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        *problem = error == ERROR_ACCESS_DENIED ? "Permission denied"
                   : error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                       ? NoSuchFile
                       : "cannot be opened";
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info;
    LARGE_INTEGER size;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
        !GetFileSizeEx(file, &size)) {
        *problem = "not a regular file";
    } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        *problem = "Is a directory";
    } else if (static_cast<uint64_t>(size.QuadPart) > maxBytes) {
        *problem = tooLarge;
    } else {
        // One byte more than the file holds tells a file that grows meanwhile.
        bytes->resize(static_cast<size_t>(size.QuadPart) + 1);
        size_t got = 0;
        while (got < bytes->size()) {
            DWORD n = 0;
            if (!ReadFile(file, bytes->data() + got, static_cast<DWORD>(bytes->size() - got), &n,
                          nullptr)) {
                *problem = "read error";
                break;
            }
            if (n == 0) {
                break;
            }
            got += n;
        }
        if (got > static_cast<size_t>(size.QuadPart)) {
            *problem = "it grew while being read";
        }
        bytes->resize(got);
    }
    CloseHandle(file);
    return *problem == nullptr;
}
