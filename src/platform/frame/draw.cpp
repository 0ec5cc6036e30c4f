// The game's drawing calls: each is named in the calls log as it is made, and
// kept for the frame's picture.
#include <cstdio>

#include "platform.h"
#include "platform/core/call_log.h"
#include "platform/frame/frame_calls.h"
#include "platform/text/text_render.h"

namespace {

// The log shows a color as six hex digits, so the top byte is dropped here; the recorded call
// keeps the value whole.
unsigned Hex(Color color) {
    return color & 0xFFFFFFu;
}

void LogText(const char* fontName, int x, int y, Color color, const char* text) {
    if (callLog != nullptr) {
        LogCall("text %s %d %d %06x %s\n", fontName, x, y, Hex(color), text);
    }
}

}  // namespace

void ClearScreen() {
    if (callLog != nullptr) {
        std::fputs("clear\n", callLog);
    }
    // Recorded as a box over the whole screen, which makes the recording drop the calls before it.
    RecordBox(0, 0, ScreenWidth, ScreenHeight, ColorBlack);
}

void DrawFilledBox(int x1, int y1, int x2, int y2, Color color) {
    if (callLog != nullptr) {
        LogCall("box %d %d %d %d %06x\n", x1, y1, x2, y2, Hex(color));
    }
    RecordBox(x1, y1, x2, y2, color);
}

void DrawFilledCircle(int cx, int cy, int r, Color color) {
    if (callLog != nullptr) {
        LogCall("circle %d %d %d %06x\n", cx, cy, r, Hex(color));
    }
    RecordCircle(cx, cy, r, color);
}

void DrawFilledTriangle(int x1, int y1, int x2, int y2, int x3, int y3, Color color) {
    if (callLog != nullptr) {
        LogCall("triangle %d %d %d %d %d %d %06x\n", x1, y1, x2, y2, x3, y3, Hex(color));
    }
    RecordTriangle(x1, y1, x2, y2, x3, y3, color);
}

void DrawTextWithFont(int x, int y, const char* text, Color color, FontRef font, Color edge) {
    LogText(font.logName, x, y, color, text);
    // A font without a valid handle still leaves its line in the log; only the recording needs the
    // handle.
    if (font.handle >= 0) {
        RecordText(font.handle, x, y, text, color, edge);
    }
}

void DrawFormattedIntWithFont(int x, int y, Color color, FontRef font, Color edge,
                              const char* format, int value) {
    char buffer[FormatBufferBytes];
    // A result longer than the buffer is cut, and still ends with a zero byte. The format must
    // take exactly one int.
    std::snprintf(buffer, sizeof buffer, format, value);
    DrawTextWithFont(x, y, buffer, color, font, edge);
}

void DrawTextDefaultFont(int x, int y, const char* text, Color color, Color edge) {
    LogText("default", x, y, color, text);
    RecordText(DefaultFontHandle, x, y, text, color, edge);
}

// Draws the calls still waiting first, so the pixels show what was kept so far. The pointer is
// that of the current canvas: after DrawFramesInto has moved it, ask again.
const uint32_t* FramebufferPixels() {
    ResolveFrame();
    return FrameCanvas().pixels;
}
