// Fonts behind the text calls: faces found through fontconfig, glyphs
// rendered once by SDL2_ttf into a cache, drawn and measured from the cache.
#pragma once

#include <cstdint>

#include "platform/core/raster.h"
#include "platform/text/glyph_source.h"

// Formatted text is expanded into a buffer of this size, as the game's texts
// always were.
constexpr int FormatBufferBytes = 2048;

// The handle of the 16-pixel default font, which needs no creation.
constexpr int DefaultFontHandle = -2;

// Font type bits: 0x23 is antialiased with an outline.
constexpr int FontTypeOutlineBit = 0x01;
constexpr int FontTypeAntialiasBit = 0x02;

// A handle (0, 1, ...) or -1 when no face was found; prints the stderr line.
int OpenFont(const char* face, int size, int thickness, int fontType);
void CacheGlyphs(int font, const char* utf8);
// Draws the text with the font's outline (none for the default font).
void RenderText(Framebuffer& fb, int font, int x, int y, const char* utf8, uint32_t color,
                uint32_t edge);
// Width in pixels as RenderText draws it; -1 for a missing font.
int MeasureText(int font, const char* utf8);
// How many glyphs the font holds rendered; -1 for a missing font.
int CachedGlyphCount(int font);
// The glyphs the font holds rendered and the request it was made from (for
// the glyph baker); null for a missing font.
const GlyphCache* FontGlyphCache(int font, FontRequest* request);
// Releases every font (at shutdown). Fonts opened after this start afresh,
// with fontconfig's configuration read again.
void CloseFonts();
