#include "platform/core/call_log.h"

#include <cstdarg>

FILE* callLog = nullptr;

namespace {

// Every line but a very long text fits; those go the slow way.
constexpr int LineBytes = 512;

}  // namespace

void LogCall(const char* format, ...) {
    char line[LineBytes];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(line, sizeof line, format, args);
    if (length >= 0 && length < LineBytes) {
        std::fwrite(line, 1, static_cast<size_t>(length), callLog);
    } else {
        std::vfprintf(callLog, format, again);
    }
    va_end(again);
    va_end(args);
}

void LogFrameHeader(int frame) {
    if (callLog != nullptr) {
        LogCall("frame %d\n", frame);
    }
}
