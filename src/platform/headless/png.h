// Writes the framebuffer as the window would show it: 800 x 600 RGB.
#pragma once

// False in builds without a PNG encoder (WebAssembly).
bool PngFramesAvailable();
// False when the file cannot be written.
bool WriteFramebufferPng(const char* path);
