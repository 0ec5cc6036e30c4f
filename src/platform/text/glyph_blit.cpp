/*
 * Composes one glyph from the cache's coverage masks into the framebuffer, a clipped row at a
 * time. An outlined glyph takes a single pass, the edge colour mixed in first and the text colour
 * over it, so a pixel is written at most once. The glyph must come from the cache passed with it,
 * as its offsets count from the start of that cache's pool.
 */
#include "platform/text/glyph_blit.h"

#include <algorithm>

namespace {

// Rounded x / 255 for x in 0 .. 255 * 255.
uint32_t DivideBy255(uint32_t x) {
    // The second shift corrects for dividing by 256: 65025 becomes 65153, adding 254 gives 65407,
    // and the result is 255.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// `over` covering `under` by coverage/255, channel by channel; exact at 0 and 255.
uint32_t Blend(uint32_t under, uint32_t over, uint32_t coverage) {
    const uint32_t rest = 255 - coverage;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t a = (under >> shift) & 0xFF;
        const uint32_t b = (over >> shift) & 0xFF;
        out |= DivideBy255(a * rest + b * coverage) << shift;
    }
    return out;
}

}  // namespace

void BlitGlyph(Framebuffer& fb, const GlyphCache& cache, const Glyph& glyph, int penX, int penY,
               uint32_t color, uint32_t edge, bool outlined) {
    const int left = penX + glyph.left;
    const int top = penY + glyph.top;
    // A glyph wholly off screen leaves an empty range. The masks keep their unclipped origin: with
    // left at -3, x starts at 0 and reads mask column 3.
    const int x0 = std::max(left, 0);
    const int x1 = std::min(left + glyph.width, ScreenWidth);
    const int y0 = std::max(top, 0);
    const int y1 = std::min(top + glyph.height, ScreenHeight);
    const uint8_t* fillMask = cache.pool.data() + glyph.fillOffset;
    const uint8_t* edgeMask = cache.pool.data() + glyph.edgeOffset;
    for (int y = y0; y < y1; ++y) {
        const int rowStart = (y - top) * glyph.width;
        const uint8_t* fillRow = fillMask + rowStart;
        uint32_t* out = fb.pixels + y * ScreenWidth;
        if (!outlined) {
            for (int x = x0; x < x1; ++x) {
                const uint32_t f = fillRow[x - left];
                if (f == 255) {
                    out[x] = color;
                } else if (f != 0) {
                    out[x] = Blend(out[x], color, f);
                }
            }
            continue;
        }
        // Read only for outlined text: a glyph stored without an edge mask has an offset to
        // whatever follows it in the pool.
        const uint8_t* edgeRow = edgeMask + rowStart;
        for (int x = x0; x < x1; ++x) {
            const uint32_t e = edgeRow[x - left];
            const uint32_t f = fillRow[x - left];
            if (f == 255) {
                out[x] = color;
            } else if (e == 255) {
                out[x] = f == 0 ? edge : Blend(edge, color, f);
            } else if (e != 0) {
                // Fill is not looked at where e is 0, so the edge mask has to cover the glyph
                // itself too.
                out[x] = Blend(Blend(out[x], edge, e), color, f);
            }
        }
    }
}
