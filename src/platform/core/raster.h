// Our own software rasterizer over the 800 x 600 framebuffer. Every primitive
// is opaque and clipped; spans are filled with wide stores.
#pragma once

#include <cstdint>

#include "platform.h"

struct Framebuffer {
    alignas(64) uint32_t pixels[ScreenWidth * ScreenHeight];
};

extern Framebuffer framebuffer;

void FillRect(Framebuffer& fb, int x1, int y1, int x2, int y2, uint32_t color);
void FillCircle(Framebuffer& fb, int cx, int cy, int r, uint32_t color);
void FillTriangle(Framebuffer& fb, int x1, int y1, int x2, int y2, int x3, int y3, uint32_t color);
// Fills pixels [x0, x1) of row y, already clipped.
void FillSpan(Framebuffer& fb, int y, int x0, int x1, uint32_t color);
