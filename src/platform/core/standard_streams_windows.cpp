#include <io.h>
#include <stdio.h>
#include <windows.h>

#include <cstdint>

#include "platform/core/standard_streams.h"

namespace {

// What the C library holds for the stream: a program with a window may have
// been started without any, and a console program with a closed one.
bool Usable(FILE* stream) {
    const int fd = _fileno(stream);
    const intptr_t handle = fd < 0 ? -1 : _get_osfhandle(fd);
    return handle != -1 && handle != -2 &&
           GetFileType(reinterpret_cast<HANDLE>(handle)) != FILE_TYPE_UNKNOWN;
}

}  // namespace

int FillClosedStandardStreams() {
    const struct {
        FILE* stream;
        const char* mode;
    } streams[] = {{stdin, "w"}, {stdout, "r"}, {stderr, "r"}};
    int closed = 0;
    for (int i = 0; i < 3; ++i) {
        if (!Usable(streams[i].stream)) {
            closed |= 1 << i;
            freopen("NUL", streams[i].mode, streams[i].stream);
        }
    }
    return closed;
}
