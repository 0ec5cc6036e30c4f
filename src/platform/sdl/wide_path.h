// Windows only: its own file calls take paths as UTF-16, ours are UTF-8.
#pragma once

constexpr int MaxWidePath = 1024;

// False when the path is not UTF-8 or does not fit.
bool WidenPath(const char* path, wchar_t (&wide)[MaxWidePath]);
