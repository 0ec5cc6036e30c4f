/*
 * Grows the strokes of a coverage mask in three ways, each reading `src` and writing a `dst` of
 * the same size. The two buffers must not overlap, because source pixels are still read after
 * output has been written. Growth stops at the mask's border, so the caller has to leave empty
 * margins for it.
 */
#include "platform/text/glyph_mask.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Pixels on the mask's border count as edge, and those tests come first so that no neighbour
// outside the buffer is read.
bool IsInterior(const uint8_t* src, int width, int height, int x, int y) {
    const uint8_t* p = src + y * width + x;
    return *p == 255 && x > 0 && x + 1 < width && y > 0 && y + 1 < height && p[-1] == 255 &&
           p[1] == 255 && p[-width] == 255 && p[width] == 255;
}

}  // namespace

void DilateByDisc(const uint8_t* src, uint8_t* dst, int width, int height, float radius) {
    std::memset(dst, 0, static_cast<size_t>(width) * height);
    const int reach = static_cast<int>(std::floor(radius));
    // The small addition keeps a half-width that should be whole from being floored one short.
    // Radius 1 reaches one pixel along the axes and none diagonally; radius 1.5 fills a 3 by 3
    // square.
    const float radiusSquared = radius * radius + 1e-3f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t value = src[y * width + x];
            if (value == 0) {
                continue;
            }
            // Every point a disc around a fully covered pixel reaches is
            // reached as well from the edge of its covered region; splatting
            // only from edges keeps large glyphs cheap.
            if (IsInterior(src, width, height, x, y)) {
                dst[y * width + x] = 255;
                continue;
            }
            for (int dy = -reach; dy <= reach; ++dy) {
                const int row = y + dy;
                if (row < 0 || row >= height) {
                    continue;
                }
                const int half = static_cast<int>(
                    std::floor(std::sqrt(std::max(0.0f, radiusSquared - float(dy * dy)))));
                const int x0 = std::max(0, x - half);
                const int x1 = std::min(width - 1, x + half);
                uint8_t* out = dst + row * width;
                for (int col = x0; col <= x1; ++col) {
                    // Overlapping discs keep the highest coverage instead of adding up, so the
                    // order of the pixels does not matter.
                    out[col] = std::max(out[col], value);
                }
            }
        }
    }
}

void SmearRight(const uint8_t* src, uint8_t* dst, int width, int height) {
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = src + y * width;
        uint8_t* out = dst + y * width;
        for (int x = 0; x < width; ++x) {
            // A one-pixel gap between strokes stays open, or an 'm' would
            // fill up at 16 pixels.
            const bool gapAhead = x + 1 < width && in[x + 1] != 0;
            // A row of 255, 0, 0 becomes 255, 255, 0, while 255, 0, 255 stays as it is. The test
            // reads `in`, so a widened pixel does not spread again.
            out[x] = x > 0 && !gapAhead ? std::max(in[x], in[x - 1]) : in[x];
        }
    }
}

void DilateByNeighbours(const uint8_t* src, uint8_t* dst, int width, int height) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t best = 0;
            // The window shrinks at the borders: a corner pixel looks at four pixels, itself
            // included, so the result is never below the source.
            for (int row = std::max(0, y - 1); row <= std::min(height - 1, y + 1); ++row) {
                for (int col = std::max(0, x - 1); col <= std::min(width - 1, x + 1); ++col) {
                    best = std::max(best, src[row * width + col]);
                }
            }
            dst[y * width + x] = best;
        }
    }
}
