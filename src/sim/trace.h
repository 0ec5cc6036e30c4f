// One JSON object per frame of the headless runner: the state after the
// frame's screen function returned.
#pragma once

#include <cstdint>
#include <cstdio>

void WriteTraceLine(FILE* out, int frame);
