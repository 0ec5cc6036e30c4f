/*
 * Converts a UTF-8 path and its terminator, leaving room for 1023 UTF-16 units.
 */
#include <windows.h>

#include "platform/sdl/wide_path.h"

bool WidenPath(const char* path, wchar_t (&wide)[MaxWidePath]) {
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide, MaxWidePath) > 0;
}
