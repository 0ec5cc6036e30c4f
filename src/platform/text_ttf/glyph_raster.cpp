/*
 * Renders a character with SDL2_ttf and reduces the surface to a plain coverage mask. The mask is
 * copied into a wider buffer, thickened if the style asks for it, and then outlined into a second
 * mask. Both are cropped to the inked area and handed to the cache, with offsets that place the
 * crop relative to the pen. The steps build on each other: the margin must be known before the
 * copy, and the outline must follow the thickening.
 */
#include "platform/text_ttf/glyph_raster.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/text/glyph_mask.h"

namespace {

// Coverage of a rendered surface; `pixels` gets surface->w * surface->h bytes.
void ReadCoverage(SDL_Surface* surface, std::vector<uint8_t>& pixels) {
    pixels.assign(static_cast<size_t>(surface->w) * surface->h, 0);
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by pitch, which can exceed the visible width because SDL may pad them.
        const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            uint8_t value = 0;
            if (surface->format->BytesPerPixel == 1) {
                // Unsmoothed glyphs come palettized: index 0 is the background.
                value = row[x] != 0 ? 255 : 0;
            } else {
                const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
                uint8_t r = 0;
                uint8_t g = 0;
                uint8_t b = 0;
                // Only alpha is kept: the glyph is rendered in plain white, so a blended surface
                // carries its coverage there.
                SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &value);
            }
            pixels[static_cast<size_t>(y) * surface->w + x] = value;
        }
    }
    SDL_UnlockSurface(surface);
}

struct Box {
    int x0, y0, x1, y1;  // x1, y1 exclusive; empty when x0 >= x1
};

Box InkBox(const std::vector<uint8_t>& mask, int width, int height) {
    // Starts inside out, so the first inked pixel sets all four sides and a blank mask leaves x0
    // >= x1.
    Box box = {width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (mask[static_cast<size_t>(y) * width + x] != 0) {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x + 1);
                box.y1 = std::max(box.y1, y + 1);
            }
        }
    }
    return box;
}

// Copies the box row by row into a tightly packed mask, whose row length is the box's width. The
// box must lie inside the mask.
std::vector<uint8_t> Crop(const std::vector<uint8_t>& mask, int width, const Box& box) {
    std::vector<uint8_t> out;
    for (int y = box.y0; y < box.y1; ++y) {
        const auto row = mask.begin() + static_cast<ptrdiff_t>(y) * width;
        out.insert(out.end(), row + box.x0, row + box.x1);
    }
    return out;
}

}  // namespace

const Glyph* RasterizeGlyph(TTF_Font* ttf, const GlyphStyle& style, uint32_t codepoint,
                            GlyphCache& cache) {
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int advance = 0;
    if (TTF_GlyphMetrics32(ttf, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0) {
        return nullptr;
    }
    Glyph glyph = {};
    glyph.codepoint = codepoint;
    glyph.advance = advance + (style.outlined ? 2 : 0);

    const SDL_Color white = {255, 255, 255, 255};
    SDL_Surface* surface = style.antialias ? TTF_RenderGlyph32_Blended(ttf, codepoint, white)
                                           : TTF_RenderGlyph32_Solid(ttf, codepoint, white);
    if (surface == nullptr) {
        // Zero-width characters render nothing but still move the pen.
        return StoreGlyph(cache, glyph, nullptr, nullptr);
    }
    // SDL_ttf shifts its surface right and down by whatever a glyph reaches
    // left of the pen or above the ascent.
    const int penX = std::max(0, -minX);
    // With an ascent of 14, a glyph reaching 16 above the baseline gives 2, which is subtracted
    // again when glyph.top is set.
    const int penY = std::max(0, maxY - style.ascent);
    std::vector<uint8_t> coverage;
    ReadCoverage(surface, coverage);
    const int surfaceWidth = surface->w;
    const int surfaceHeight = surface->h;
    SDL_FreeSurface(surface);

    // Room for the strokes to grow and for the outline.
    const int margin = static_cast<int>(std::ceil(style.boldRadius)) + (style.boldSmear ? 1 : 0) +
                       (style.outlined ? 1 : 0);
    // The margin is added on both sides. An outlined glyph with a bold radius of 1.5 needs 2 + 1 =
    // 3, so a surface 20 wide becomes 26; without it the grown strokes would be cut at the border.
    const int width = surfaceWidth + 2 * margin;
    const int height = surfaceHeight + 2 * margin;
    std::vector<uint8_t> fill(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < surfaceHeight; ++y) {
        std::copy_n(coverage.begin() + static_cast<ptrdiff_t>(y) * surfaceWidth, surfaceWidth,
                    fill.begin() + static_cast<ptrdiff_t>(y + margin) * width + margin);
    }
    // Thickening goes into a separate buffer that is then swapped in, so the outline below is
    // drawn around the heavier strokes. The radius takes precedence over the smear.
    if (style.boldRadius > 0.0f || style.boldSmear) {
        std::vector<uint8_t> bold(fill.size());
        if (style.boldRadius > 0.0f) {
            DilateByDisc(fill.data(), bold.data(), width, height, style.boldRadius);
        } else {
            SmearRight(fill.data(), bold.data(), width, height);
        }
        fill.swap(bold);
    }
    std::vector<uint8_t> edge;
    if (style.outlined) {
        edge.resize(fill.size());
        DilateByNeighbours(fill.data(), edge.data(), width, height);
    }

    // With an outline the edge mask sets the box, and the fill is cropped by the same box, so both
    // masks share one size and one offset.
    const Box box = InkBox(style.outlined ? edge : fill, width, height);
    // A character with a surface but no ink, such as a space, is stored with its advance alone.
    if (box.x0 >= box.x1) {
        return StoreGlyph(cache, glyph, nullptr, nullptr);
    }
    // Mask pixel (x, y) lies at the pen plus (x - margin - penX, y - margin -
    // penY), one further right and down with the outline.
    const int shift = style.outlined ? 1 : 0;
    // Without margin or outline, a box starting at 0 with penX 2 gives left = -2, to the left of
    // the pen. With only the outline, the margin of 1 and the shift of 1 cancel, so a box starting
    // at 3 gives left = 3.
    glyph.left = box.x0 - margin - penX + shift;
    glyph.top = box.y0 - margin - penY + shift;
    glyph.width = box.x1 - box.x0;
    glyph.height = box.y1 - box.y0;
    const std::vector<uint8_t> fillCrop = Crop(fill, width, box);
    if (!style.outlined) {
        return StoreGlyph(cache, glyph, fillCrop.data(), nullptr);
    }
    const std::vector<uint8_t> edgeCrop = Crop(edge, width, box);
    return StoreGlyph(cache, glyph, fillCrop.data(), edgeCrop.data());
}
