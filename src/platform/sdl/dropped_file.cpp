#include "platform/sdl/dropped_file.h"

namespace {

std::string dropped;
bool waiting = false;

}  // namespace

bool TakeDroppedFile(std::string* path) {
    if (!waiting) {
        return false;
    }
    waiting = false;
    *path = dropped;
    return true;
}

void KeepDroppedFile(const char* path) {
    // Several files dropped at once: the last one counts.
    dropped = path != nullptr ? path : "";
    waiting = !dropped.empty();
}
