// What fills a font's glyph cache. The text drawing lays out and blits from
// the cache alone; one source of glyphs is linked in beside it: a real
// typeface rendered at run time, or glyphs made ahead and built in.
#pragma once

#include <cstdint>

#include "platform/text/glyph_cache.h"

struct FontRequest {
    int size;    // height of a character without the face's leading, in pixels
    int weight;  // 100..900
    bool antialias;
    bool outlined;
};

// Fonts made by the game take slots 0 .. MaxFonts - 1; the default font has
// the slot after them.
constexpr int MaxFonts = 8;
constexpr int DefaultFontSlot = MaxFonts;

// Opens the face for a font into `slot`. False when there is none; the
// source tells why on stderr, once per run, naming `fontName`.
bool OpenGlyphFace(int slot, const FontRequest& request, const char* fontName);
// Renders one character of the slot's face into `cache`. Null when the cache
// is full or the character cannot be made.
const Glyph* RenderGlyph(int slot, uint32_t codepoint, GlyphCache& cache);
// Closes every face; faces opened after this start afresh.
void CloseGlyphFaces();
