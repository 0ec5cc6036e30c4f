// The overlay for a picture shown smaller than 800 x 600. Nearest-neighbour
// drops whole columns and rows, and with them the 16-pixel font's one-pixel
// strokes; averaging the area each shown pixel covers keeps every stroke, a
// little fainter.
#pragma once

#include <cstdint>

#include "platform/core/raster.h"

// `picture` (straight alpha ARGB) shrunk to width x height, each 1..800 and
// 1..600, into `out` (width * height pixels, straight alpha ARGB): each pixel
// the mean of the area it covers, weighted by how much of each pixel it
// covers, with the colours weighted by their alpha.
void ShrinkOverlay(const Framebuffer& picture, int width, int height, uint32_t* out);
