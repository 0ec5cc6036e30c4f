// The glyphs of one font, each rendered once into coverage masks and kept
// for the whole run. Looking a glyph up allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

// The game draws about a hundred different characters per font.
constexpr int MaxGlyphsPerFont = 512;
constexpr int GlyphHashSlots = 1024;

struct Glyph {
    uint32_t codepoint;
    // Top-left of the masks relative to the pen, which stands at the top of
    // the character cell; y grows downwards.
    int left;
    int top;
    int width;
    int height;
    int advance;  // the pen's step, outline spacing included
    // Offsets into the cache's pool of width * height bytes each: coverage in
    // the text colour, and of glyph plus outline in the edge colour (outlined
    // fonts only).
    uint32_t fillOffset;
    uint32_t edgeOffset;
};

struct GlyphCache {
    Glyph glyphs[MaxGlyphsPerFont];
    int16_t slots[GlyphHashSlots];  // glyph index + 1, 0 when free
    int count;
    std::vector<uint8_t> pool;
};

void ClearGlyphCache(GlyphCache& cache);
const Glyph* FindGlyph(const GlyphCache& cache, uint32_t codepoint);
// Stores a glyph whose masks are `fill` and, when given, `edge` (both
// glyph.width * glyph.height bytes); fills in the offsets. Null when full.
const Glyph* StoreGlyph(GlyphCache& cache, const Glyph& glyph, const uint8_t* fill,
                        const uint8_t* edge);
