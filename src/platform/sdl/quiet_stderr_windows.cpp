/*
 * Swaps the C runtime's stderr descriptor for NUL and back through a saved duplicate.
 */
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/sdl/quiet_stderr.h"

int SilenceStderr() {
    std::fflush(stderr);
    const int saved = _dup(_fileno(stderr));
    const int devNull = _open("NUL", _O_WRONLY | _O_NOINHERIT);
    if (devNull >= 0) {
        _dup2(devNull, _fileno(stderr));
        _close(devNull);
    }
    return saved;
}

void RestoreStderr(int saved) {
    if (saved >= 0) {
        // Anything still buffered must go to NUL before the player's stderr returns.
        std::fflush(stderr);
        _dup2(saved, _fileno(stderr));
        _close(saved);
    }
}
