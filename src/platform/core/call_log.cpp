#include "platform/core/call_log.h"

FILE* callLog = nullptr;

void LogFrameHeader(int frame) {
    if (callLog != nullptr) {
        std::fprintf(callLog, "frame %d\n", frame);
    }
}
