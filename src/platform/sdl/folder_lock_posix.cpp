// The folder's own lock: nothing is made in it for the lock's sake.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sdl/folder_lock.h"

FolderLock LockUserFolder(const std::string& dir) {
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return {-1};
    }
    int locked;
    do {
        locked = flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        close(fd);
        return {-1};
    }
    return {fd};
}

void UnlockUserFolder(FolderLock* lock) {
    if (lock->handle >= 0) {
        // Closing the only descriptor lets the lock go.
        close(static_cast<int>(lock->handle));
        lock->handle = -1;
    }
}
