/*
 * Opens the path once and makes every check on the descriptor, so a name that is swapped meanwhile
 * cannot change which file is read; `problem` carries the reason and decides the result.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/sdl/file_read.h"

// LoadPlayerSettings compares the pointer, not the text, so a missing file must yield this very
// constant.
const char* const NoSuchFile = "No such file or directory";

// Without O_NONBLOCK opening a named pipe would wait for a writer for ever; a
// device may never end.
bool ReadWholeFile(const char* path, uint64_t maxBytes, const char* tooLarge,
                   std::vector<uint8_t>* bytes, const char** problem) {
    *problem = nullptr;
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *problem = errno == ENOENT ? NoSuchFile : std::strerror(errno);
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        *problem = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        *problem = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    } else if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        *problem = tooLarge;
    } else {
        // One byte more than the file holds tells a file that grows meanwhile.
        bytes->resize(static_cast<size_t>(info.st_size) + 1);
        size_t got = 0;
        // A read may return less than asked. For a 10-byte file the buffer is 11: stopping at 10
        // is a normal end, reaching 11 means it grew.
        while (got < bytes->size()) {
            const ssize_t n = read(fd, bytes->data() + got, bytes->size() - got);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                *problem = std::strerror(errno);
                break;
            }
            if (n == 0) {
                break;
            }
            got += static_cast<size_t>(n);
        }
        if (got > static_cast<size_t>(info.st_size)) {
            *problem = "it grew while being read";
        }
        // Drops the spare byte; a file that shrank meanwhile is accepted at its shorter length.
        bytes->resize(got);
    }
    close(fd);
    return *problem == nullptr;
}
