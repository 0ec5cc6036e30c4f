// The headless runner's log of every drawing and sound call. Off (null) in
// the window, where nothing is logged.
#pragma once

#include <cstdio>

extern FILE* callLog;

void LogFrameHeader(int frame);
