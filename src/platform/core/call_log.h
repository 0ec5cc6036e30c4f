// The headless runner's log of every drawing and sound call. Off (null) in
// the window, where nothing is logged.
#pragma once

#include <cstdio>

extern FILE* callLog;

void LogFrameHeader(int frame);
// One line into the open calls log, written in one piece: MinGW's printf
// hands a FILE its output a character at a time, which under Windows' C
// library costs a lock each.
void LogCall(const char* format, ...) __attribute__((format(printf, 1, 2)));
