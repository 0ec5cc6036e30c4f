/*
 * Swaps descriptor 2 itself for /dev/null and back through a saved duplicate, so output that
 * bypasses stdio is silenced too.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/sdl/quiet_stderr.h"

int SilenceStderr() {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devNull >= 0) {
        dup2(devNull, STDERR_FILENO);
        close(devNull);
    }
    return saved;
}

void RestoreStderr(int saved) {
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
}
