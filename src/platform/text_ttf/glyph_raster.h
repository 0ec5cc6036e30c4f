// Turns one character of an SDL2_ttf font into the cached masks the text
// drawing blits: coverage, synthetic weight, outline.
#pragma once

#include <SDL_ttf.h>

#include <cstdint>

#include "platform/text/glyph_cache.h"

struct GlyphStyle {
    bool antialias;
    bool outlined;     // 1-pixel outline; glyph 1 pixel right and down, advance 2 wider
    float boldRadius;  // disc the strokes grow by, 0 for none
    bool boldSmear;    // one-pixel smear to the right instead (small sizes)
    int ascent;        // baseline below the top of the character cell
};

// Renders `codepoint` and stores it in `cache`. Null when the cache is full
// or the character cannot be rendered.
const Glyph* RasterizeGlyph(TTF_Font* ttf, const GlyphStyle& style, uint32_t codepoint,
                            GlyphCache& cache);
