/*
 * Finds glyphs through an open-addressing table of indices into a fixed array, with their masks
 * appended to one growing pool. A returned glyph pointer stays good as more are stored, but the
 * pool may move, which is why glyphs hold offsets.
 */
#include "platform/text/glyph_cache.h"

#include <cstring>

namespace {

// Keeps the top 10 bits of the 32-bit product, 0 to 1023; another table size needs another shift.
int SlotOf(uint32_t codepoint) {
    return static_cast<int>((codepoint * 2654435761u) >> 22) & (GlyphHashSlots - 1);
}

static_assert(GlyphHashSlots >= 2 * MaxGlyphsPerFont, "probing needs free slots");

}  // namespace

void ClearGlyphCache(GlyphCache& cache) {
    std::memset(cache.slots, 0, sizeof cache.slots);
    cache.count = 0;
    cache.pool.clear();
    cache.pool.shrink_to_fit();
}

const Glyph* FindGlyph(const GlyphCache& cache, uint32_t codepoint) {
    // Ends at a free slot, and at least half of them are free.
    for (int slot = SlotOf(codepoint);; slot = (slot + 1) & (GlyphHashSlots - 1)) {
        const int entry = cache.slots[slot];
        if (entry == 0) {
            return nullptr;
        }
        if (cache.glyphs[entry - 1].codepoint == codepoint) {
            return &cache.glyphs[entry - 1];
        }
    }
}

// Look the codepoint up first: a second copy would use up an entry that FindGlyph never reaches.
const Glyph* StoreGlyph(GlyphCache& cache, const Glyph& glyph, const uint8_t* fill,
                        const uint8_t* edge) {
    if (cache.count == MaxGlyphsPerFont) {
        return nullptr;
    }
    const size_t bytes = static_cast<size_t>(glyph.width) * glyph.height;
    Glyph& stored = cache.glyphs[cache.count];
    stored = glyph;
    stored.fillOffset = static_cast<uint32_t>(cache.pool.size());
    cache.pool.insert(cache.pool.end(), fill, fill + bytes);
    stored.edgeOffset = static_cast<uint32_t>(cache.pool.size());
    if (edge != nullptr) {
        cache.pool.insert(cache.pool.end(), edge, edge + bytes);
    }
    int slot = SlotOf(glyph.codepoint);
    while (cache.slots[slot] != 0) {
        slot = (slot + 1) & (GlyphHashSlots - 1);
    }
    cache.slots[slot] = static_cast<int16_t>(++cache.count);
    return &stored;
}
