// Operations on 8-bit coverage masks (row-major, width * height bytes, 255 =
// fully covered): the synthetic weights and the outline are dilations.
#pragma once

#include <cstdint>

// Grows every stroke by a disc of `radius` pixels: the grey-level dilation
// with a flat disc, so antialiased edges keep their ramps.
void DilateByDisc(const uint8_t* src, uint8_t* dst, int width, int height, float radius);
// Widens strokes one pixel to the right where that leaves a gap open: the
// synthetic bold of small sizes, where a disc of under a pixel would change
// nothing.
void SmearRight(const uint8_t* src, uint8_t* dst, int width, int height);
// The maximum over each pixel's 8-neighbourhood and itself: the glyph plus a
// 1-pixel outline.
void DilateByNeighbours(const uint8_t* src, uint8_t* dst, int width, int height);
