// Writes the framebuffer as the window would show it: 800 x 600 RGB.
#pragma once

#include <cstdio>

// False in builds without a PNG encoder (WebAssembly).
bool PngFramesAvailable();
// Into `file`, open for writing in binary; false when it cannot be written.
bool WriteFramebufferPng(FILE* file);
