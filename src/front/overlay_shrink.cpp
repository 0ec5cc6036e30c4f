/*
 * Averages the full-size overlay down to a smaller picture, one shown row at a time. For each
 * shown row, ShrinkOverlay goes through the source rows beneath it and adds every pixel, times the
 * weight from Cover, to its column's entry in rowSums; then it divides the sums into one pixel per
 * column. All weights are whole numbers, so rounding happens only in that last division. rowSums
 * is a single static buffer, so two calls must not run at once, and `width` may not exceed
 * ScreenWidth.
 */
#include "front/overlay_shrink.h"

#include <algorithm>

namespace {

// How much of source pixel `source` (of `sourceSize`) the shown pixel
// `shown` (of `shownSize`) covers, in units of 1 / shownSize of a source
// pixel: the weights of one shown pixel add up to sourceSize.
int64_t Cover(int shown, int shownSize, int source, int sourceSize) {
    // Both pixels are measured on a scale where their edges are whole numbers. Showing 800 as 500,
    // shown pixel 1 spans 800 to 1600; source pixels 1, 2 and 3 give it 200, 500 and 100, together
    // 800.
    const int64_t from =
        std::max<int64_t>(int64_t{shown} * sourceSize, int64_t{source} * shownSize);
    const int64_t to =
        std::min<int64_t>(int64_t{shown + 1} * sourceSize, int64_t{source + 1} * shownSize);
    return to > from ? to - from : 0;
}

// Sums of alpha and of each colour times its alpha, for one row shown.
struct Sums {
    uint64_t alpha, red, green, blue;
};
Sums rowSums[ScreenWidth];

}  // namespace

void ShrinkOverlay(const Framebuffer& picture, int width, int height, uint32_t* out) {
    // The sum of alpha that a fully opaque area reaches, so dividing by it and multiplying by 255
    // gives the mean alpha.
    const uint64_t whole = uint64_t{ScreenWidth} * ScreenHeight * 255;
    for (int y = 0; y < height; ++y) {
        std::fill(rowSums, rowSums + width, Sums{0, 0, 0, 0});
        const int firstRow = y * ScreenHeight / height;
        // The -1 leaves out a row that only touches the lower edge: at height 300 of 600, row 0
        // takes source rows 0 and 1, not 2.
        const int lastRow = std::min(ScreenHeight - 1, ((y + 1) * ScreenHeight - 1) / height);
        for (int sy = firstRow; sy <= lastRow; ++sy) {
            const int64_t rowWeight = Cover(y, height, sy, ScreenHeight);
            const uint32_t* row = picture.pixels + sy * ScreenWidth;
            for (int x = 0; x < width; ++x) {
                const int firstColumn = x * ScreenWidth / width;
                const int lastColumn =
                    std::min(ScreenWidth - 1, ((x + 1) * ScreenWidth - 1) / width);
                Sums& sums = rowSums[x];
                for (int sx = firstColumn; sx <= lastColumn; ++sx) {
                    const uint32_t p = row[sx];
                    const uint64_t weight =
                        static_cast<uint64_t>(rowWeight * Cover(x, width, sx, ScreenWidth));
                    const uint64_t alpha = (p >> 24) * weight;
                    sums.alpha += alpha;
                    sums.red += ((p >> 16) & 0xFF) * alpha;
                    sums.green += ((p >> 8) & 0xFF) * alpha;
                    sums.blue += (p & 0xFF) * alpha;
                }
            }
        }
        for (int x = 0; x < width; ++x) {
            const Sums& sums = rowSums[x];
            uint32_t pixel = 0;
            // A fully transparent area has no colour to average, and dividing by its alpha would
            // be a division by zero.
            if (sums.alpha > 0) {
                const uint64_t half = sums.alpha / 2;
                const uint32_t alpha =
                    static_cast<uint32_t>((sums.alpha * 255 + whole / 2) / whole);
                pixel = alpha << 24 | static_cast<uint32_t>((sums.red + half) / sums.alpha) << 16 |
                        static_cast<uint32_t>((sums.green + half) / sums.alpha) << 8 |
                        static_cast<uint32_t>((sums.blue + half) / sums.alpha);
            }
            out[y * width + x] = pixel;
        }
    }
}
