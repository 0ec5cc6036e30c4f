#include <cstdio>

#include "platform.h"
#include "platform/core/call_log.h"
#include "platform/text/text_render.h"

namespace {

// Formatted text is expanded into a buffer of this size, as the game's texts
// always were.
constexpr int FormatBufferBytes = 2048;

void LogText(const char* fontName, int x, int y, Color color, const char* text) {
    if (callLog != nullptr) {
        LogCall("text %s %d %d %06x %s\n", fontName, x, y, color & 0xFFFFFFu, text);
    }
}

}  // namespace

int CreateFontHandle(const char* face, int size, int thickness, int fontType) {
    return OpenFont(face, size, thickness, fontType);
}

void PreloadGlyphs(int font, const char* text) {
    if (font >= 0) {
        CacheGlyphs(font, text);
    }
}

void DrawTextWithFont(int x, int y, const char* text, Color color, FontRef font, Color edge) {
    LogText(font.logName, x, y, color, text);
    if (font.handle >= 0) {
        RenderText(framebuffer, font.handle, x, y, text, color, edge);
    }
}

void DrawFormattedIntWithFont(int x, int y, Color color, FontRef font, Color edge,
                              const char* format, int value) {
    char buffer[FormatBufferBytes];
    std::snprintf(buffer, sizeof buffer, format, value);
    DrawTextWithFont(x, y, buffer, color, font, edge);
}

int MeasureFormattedIntWithFont(FontRef font, const char* format, int value) {
    if (font.handle < 0) {
        return -1;
    }
    char buffer[FormatBufferBytes];
    std::snprintf(buffer, sizeof buffer, format, value);
    return MeasureText(font.handle, buffer);
}

void DrawTextDefaultFont(int x, int y, const char* text, Color color, Color edge) {
    LogText("default", x, y, color, text);
    RenderText(framebuffer, DefaultFontHandle, x, y, text, color, edge);
}
