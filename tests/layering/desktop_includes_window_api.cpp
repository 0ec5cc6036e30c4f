// Compiles: the window's session, like the programs, may ask the window
// backend for its start, its settings and its terminal.
#include "platform/window_api/window_api.h"

const char* LayeringProbe() {
    return InstalledDataDir();
}
