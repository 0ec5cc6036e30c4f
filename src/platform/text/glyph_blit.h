// Draws a cached glyph: its outline in the edge colour, then the glyph in the
// text colour, each blended by its coverage over what is already there.
#pragma once

#include <cstdint>

#include "platform/core/raster.h"
#include "platform/text/glyph_cache.h"

// (penX, penY) is the pen at the top of the character cell; colours are
// 0xRRGGBB. Clipped to the framebuffer.
void BlitGlyph(Framebuffer& fb, const GlyphCache& cache, const Glyph& glyph, int penX, int penY,
               uint32_t color, uint32_t edge, bool outlined);
