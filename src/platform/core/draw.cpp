/*
 * Each drawing call first writes a line to the calls log when one is open, then fills the shared
 * framebuffer through the raster functions. The log gets coordinates as passed, before any
 * clipping. FramebufferPixels hands out the live pixels, not a copy.
 */
#include "platform.h"
#include "platform/core/call_log.h"
#include "platform/core/raster.h"

namespace {

// Drops the top byte so that %06x prints six digits: ColorWhite logs as ffffff.
unsigned Hex(Color color) {
    return color & 0xFFFFFFu;
}

}  // namespace

void ClearScreen() {
    if (callLog != nullptr) {
        std::fputs("clear\n", callLog);
    }
    FillRect(framebuffer, 0, 0, ScreenWidth, ScreenHeight, ColorBlack);
}

void DrawFilledBox(int x1, int y1, int x2, int y2, Color color) {
    if (callLog != nullptr) {
        LogCall("box %d %d %d %d %06x\n", x1, y1, x2, y2, Hex(color));
    }
    FillRect(framebuffer, x1, y1, x2, y2, color);
}

void DrawFilledCircle(int cx, int cy, int r, Color color) {
    if (callLog != nullptr) {
        LogCall("circle %d %d %d %06x\n", cx, cy, r, Hex(color));
    }
    FillCircle(framebuffer, cx, cy, r, color);
}

void DrawFilledTriangle(int x1, int y1, int x2, int y2, int x3, int y3, Color color) {
    if (callLog != nullptr) {
        LogCall("triangle %d %d %d %d %d %d %06x\n", x1, y1, x2, y2, x3, y3, Hex(color));
    }
    FillTriangle(framebuffer, x1, y1, x2, y2, x3, y3, color);
}

const uint32_t* FramebufferPixels() {
    return framebuffer.pixels;
}
