// Windows locks byte ranges of files, not folders: the lock is on a small
// file of its own in the folder, made the first time one is needed.
#include <windows.h>

#include "platform/sdl/folder_lock.h"
#include "platform/sdl/wide_path.h"

FolderLock LockUserFolder(const std::string& dir) {
    wchar_t wide[MaxWidePath];
    if (!WidenPath((dir + "\\pyroskip.lock").c_str(), wide)) {
        return {-1};
    }
    const HANDLE file =
        CreateFileW(wide, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {-1};
    }
    OVERLAPPED at = {};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at)) {
        CloseHandle(file);
        return {-1};
    }
    return {reinterpret_cast<intptr_t>(file)};
}

void UnlockUserFolder(FolderLock* lock) {
    if (lock->handle != -1) {
        const HANDLE file = reinterpret_cast<HANDLE>(lock->handle);
        OVERLAPPED at = {};
        UnlockFileEx(file, 0, 1, 0, &at);
        CloseHandle(file);
        lock->handle = -1;
    }
}
