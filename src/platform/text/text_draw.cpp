/*
 * Forwards to the font functions, turning negative handles away first: nothing is preloaded for
 * them and their width is -1.
 */
#include <cstdio>

#include "platform.h"
#include "platform/text/text_render.h"

int CreateFontHandle(const char* face, int size, int thickness, int fontType) {
    return OpenFont(face, size, thickness, fontType);
}

void PreloadGlyphs(int font, const char* text) {
    if (font >= 0) {
        CacheGlyphs(font, text);
    }
}

int MeasureFormattedIntWithFont(FontRef font, const char* format, int value) {
    if (font.handle < 0) {
        return -1;
    }
    char buffer[FormatBufferBytes];
    // Text too long for the buffer is cut, and the width is then that of the cut text.
    std::snprintf(buffer, sizeof buffer, format, value);
    return MeasureText(font.handle, buffer);
}
