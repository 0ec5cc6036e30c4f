// Libraries under SDL print their own complaints to stderr while probing
// for a display or an audio device; the player gets our one line instead.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/sdl_backend.h"

int SilenceStderr() {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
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
