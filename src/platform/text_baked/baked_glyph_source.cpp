// Fills the glyph cache from the glyphs built into the program. A character
// that was not baked cannot be drawn: it is told on stderr and counted.
#include <cstdio>
#include <vector>

#include "platform/text/glyph_source.h"
#include "platform/text_baked/baked_font.h"
#include "platform/text_baked/mask_codec.h"

namespace {

// Each slot points into the bakedFonts table and owns nothing. As a static the struct starts
// zeroed, so a slot is null until OpenGlyphFace finds a match for it.
struct BakedFaces {
    const BakedFont* font[DefaultFontSlot + 1];
    bool failureReported;
    int unbakedRequests;
};

BakedFaces bakedFaces;

// There is no nearest match: a 17-pixel request does not take a 16-pixel font, and the same size
// with another weight or outline is a different font.
bool SameRequest(const FontRequest& a, const FontRequest& b) {
    return a.size == b.size && a.weight == b.weight && a.antialias == b.antialias &&
           a.outlined == b.outlined;
}

// Binary search for the first glyph not below the codepoint, so the font's glyphs must be sorted
// by ascending codepoint. With 32, 65, 97 and a search for 65, the range goes 0..3, 0..1, 1..1 and
// ends on index 1.
const BakedGlyph* FindBaked(const BakedFont& font, uint32_t codepoint) {
    int low = 0;
    int high = font.glyphCount;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (font.glyphs[middle].codepoint < codepoint) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    // low equals glyphCount when the font is empty or all its codepoints are smaller, so the bound
    // is tested before the glyph is read.
    return low < font.glyphCount && font.glyphs[low].codepoint == codepoint ? &font.glyphs[low]
                                                                            : nullptr;
}

}  // namespace

bool OpenGlyphFace(int slot, const FontRequest& request, const char* fontName) {
    for (int i = 0; i < bakedFontCount; ++i) {
        if (SameRequest(bakedFonts[i].request, request)) {
            bakedFaces.font[slot] = &bakedFonts[i];
            return true;
        }
    }
    // One line covers all failing fonts until CloseGlyphFaces clears the flag. The slot itself is
    // left as it was.
    if (!bakedFaces.failureReported) {
        std::fprintf(stderr, "pyroskip: no built-in glyphs for %s\n", fontName);
        bakedFaces.failureReported = true;
    }
    return false;
}

const Glyph* RenderGlyph(int slot, uint32_t codepoint, GlyphCache& cache) {
    const BakedFont* font = bakedFaces.font[slot];
    if (font == nullptr) {
        return nullptr;
    }
    const BakedGlyph* baked = FindBaked(*font, codepoint);
    if (baked == nullptr) {
        // Counted on each request that reaches this point, so the same character asked for twice
        // counts twice.
        ++bakedFaces.unbakedRequests;
        std::fprintf(stderr, "pyroskip: U+%04X was not built in for the %d-pixel font\n",
                     static_cast<unsigned>(codepoint), font->request.size);
        return nullptr;
    }
    Glyph glyph = {};
    glyph.codepoint = codepoint;
    glyph.left = baked->left;
    glyph.top = baked->top;
    glyph.width = baked->width;
    glyph.height = baked->height;
    glyph.advance = baked->advance;
    const size_t bytes = static_cast<size_t>(baked->width) * baked->height;
    // A glyph without pixels has no masks to decode, but it is still stored because its advance
    // moves the pen.
    if (bytes == 0) {
        return StoreGlyph(cache, glyph, nullptr, nullptr);
    }
    // Start-up only: the cache keeps the decoded masks for the whole run.
    std::vector<uint8_t> fill(bytes);
    std::vector<uint8_t> edge(font->request.outlined ? bytes : 0);
    const uint8_t* code = font->code + baked->codeOffset;
    const size_t codeLeft = font->codeSize - baked->codeOffset;
    // The edge mask's code directly follows the fill's, and only the decoder knows where the fill
    // ends: if the fill took 40 bytes, the edge starts at offset 40 with 40 fewer left. Since
    // bytes is not zero here, a result of 0 can only mean failure.
    const size_t used = DecodeMask(code, codeLeft, fill.data(), bytes);
    if (used == 0 || (font->request.outlined &&
                      DecodeMask(code + used, codeLeft - used, edge.data(), bytes) == 0)) {
        std::fprintf(stderr, "pyroskip: the built-in glyph U+%04X is damaged\n",
                     static_cast<unsigned>(codepoint));
        return nullptr;
    }
    return StoreGlyph(cache, glyph, fill.data(), font->request.outlined ? edge.data() : nullptr);
}

// Only the pointers are dropped, as the tables are part of the program. The count of unbaked
// requests is kept.
void CloseGlyphFaces() {
    for (const BakedFont*& font : bakedFaces.font) {
        font = nullptr;
    }
    bakedFaces.failureReported = false;
}

int UnbakedGlyphRequests() {
    return bakedFaces.unbakedRequests;
}
