/*
 * Keeps a fixed table of fonts, each with its own glyph cache, and walks UTF-8 text through them.
 * Preloading, drawing and measuring share one path: handle to font, bytes to codepoint, codepoint
 * to glyph, rendered on first use. Drawing and measuring therefore step by the same advances. A
 * handle is an index into the table and holds until CloseFonts; the state is one unlocked global,
 * so calls must not run at the same time.
 */
#include "platform/text/text_render.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/text/glyph_blit.h"
#include "platform/text/glyph_cache.h"
#include "platform/text/glyph_source.h"

namespace {

// The default font: a fixed-pitch Gothic face, 16 pixels, semibold,
// unsmoothed and without outline.
constexpr FontRequest DefaultFontRequest = {16, 600, false, false};
constexpr uint32_t ReplacementCharacter = 0xFFFD;

struct Font {
    bool open;
    char face[32];  // the name and request it was made from
    FontRequest request;
    GlyphCache cache;
};

struct TextFonts {
    bool defaultTried;
    int fontCount;
    Font fonts[MaxFonts];
    Font defaultFont;
};

TextFonts textFonts;

// The slot follows from the font's address, so pass the entry in textFonts itself, not a copy.
int SlotOf(const Font& font) {
    return &font == &textFonts.defaultFont ? DefaultFontSlot
                                           : static_cast<int>(&font - textFonts.fonts);
}

bool OpenInto(Font& font, const FontRequest& request, const char* fontName) {
    if (!OpenGlyphFace(SlotOf(font), request, fontName)) {
        return false;
    }
    // Reached only once the face is open; masks left from an earlier face in this slot must go
    // before lookups start.
    font.open = true;
    font.request = request;
    ClearGlyphCache(font.cache);
    return true;
}

// Null when the glyph cannot be had. That is not remembered here, so the next request tries to
// render again.
const Glyph* GlyphOf(Font& font, uint32_t codepoint) {
    const Glyph* glyph = FindGlyph(font.cache, codepoint);
    if (glyph == nullptr) {
        glyph = RenderGlyph(SlotOf(font), codepoint, font.cache);
    }
    return glyph;
}

void OpenDefaultFont() {
    if (textFonts.defaultTried) {
        return;
    }
    // Set before the attempt, so a failed open is not repeated for each text drawn; CloseFonts
    // allows another try.
    textFonts.defaultTried = true;
    if (OpenInto(textFonts.defaultFont, DefaultFontRequest, "the default font")) {
        // Its texts are ASCII; have them ready before the first frame.
        for (uint32_t c = 0x20; c < 0x7F; ++c) {
            GlyphOf(textFonts.defaultFont, c);
        }
    }
}

Font* FontOf(int handle) {
    if (handle == DefaultFontHandle) {
        OpenDefaultFont();
        return textFonts.defaultFont.open ? &textFonts.defaultFont : nullptr;
    }
    if (handle >= 0 && handle < textFonts.fontCount) {
        return &textFonts.fonts[handle];
    }
    return nullptr;
}

// One character of UTF-8; a malformed sequence gives U+FFFD and moves one byte.
uint32_t NextCodepoint(const char*& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned lead = p[0];
    int length = 1;
    uint32_t codepoint = lead;
    uint32_t minimum = 0;
    // Each lead byte sets the length, its own payload bits and the smallest value that needs that
    // length. E2 82 AC starts from 2, then becomes 0x82 and 0x20AC.
    if (lead >= 0xF0 && lead < 0xF5) {
        length = 4;
        codepoint = lead & 0x07;
        minimum = 0x10000;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3;
        codepoint = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xC2 && lead < 0xE0) {
        length = 2;
        codepoint = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0x80) {
        ++text;
        return ReplacementCharacter;
    }
    for (int i = 1; i < length; ++i) {
        // The terminating zero fails this test too, so a sequence cut off by the end of the string
        // is not read past it.
        if ((p[i] & 0xC0) != 0x80) {
            ++text;
            return ReplacementCharacter;
        }
        codepoint = (codepoint << 6) | (p[i] & 0x3F);
    }
    // Overlong forms and surrogates have the right shape, so they are skipped whole and give one
    // replacement: E0 80 80 decodes to 0, below 0x800.
    text += length;
    if (codepoint < minimum || codepoint > 0x10FFFF ||
        (codepoint >= 0xD800 && codepoint <= 0xDFFF)) {
        return ReplacementCharacter;
    }
    return codepoint;
}

bool SameFont(const Font& font, const char* face, const FontRequest& request) {
    return std::strcmp(font.face, face) == 0 && font.request.size == request.size &&
           font.request.weight == request.weight && font.request.antialias == request.antialias &&
           font.request.outlined == request.outlined;
}

}  // namespace

int OpenFont(const char* face, int size, int thickness, int fontType) {
    // Thickness 6 gives weight 600; 0 is raised to 100 and 12 lowered to 900.
    const FontRequest request = {size, std::clamp(thickness, 1, 9) * 100,
                                 (fontType & FontTypeAntialiasBit) != 0,
                                 (fontType & FontTypeOutlineBit) != 0};
    // Asking again for a font that is already open gives that font: the
    // runner and the tests start the game many times in one process, and a
    // font is never changed once made.
    for (int handle = 0; handle < textFonts.fontCount; ++handle) {
        if (SameFont(textFonts.fonts[handle], face, request)) {
            return handle;
        }
    }
    if (textFonts.fontCount == MaxFonts) {
        std::fprintf(stderr, "pyroskip: no room for font \"%s\": %d fonts are open\n", face,
                     MaxFonts);
        return -1;
    }
    char fontName[64];
    std::snprintf(fontName, sizeof fontName, "\"%s\"", face);
    // The count goes up only after a successful open, so a failed one leaves this entry for the
    // next request.
    const int handle = textFonts.fontCount;
    const bool opened = OpenInto(textFonts.fonts[handle], request, fontName);
    // The default font comes up with the first game font, not mid-frame.
    OpenDefaultFont();
    if (!opened) {
        return -1;
    }
    Font& font = textFonts.fonts[handle];
    std::snprintf(font.face, sizeof font.face, "%s", face);
    font.request = request;
    ++textFonts.fontCount;
    return handle;
}

void CacheGlyphs(int font, const char* utf8) {
    Font* f = FontOf(font);
    if (f == nullptr) {
        return;
    }
    while (*utf8 != '\0') {
        GlyphOf(*f, NextCodepoint(utf8));
    }
}

void RenderText(Framebuffer& fb, int font, int x, int y, const char* utf8, uint32_t color,
                uint32_t edge) {
    Font* f = FontOf(font);
    if (f == nullptr) {
        return;
    }
    int pen = x;
    while (*utf8 != '\0') {
        const Glyph* glyph = GlyphOf(*f, NextCodepoint(utf8));
        // A character without a glyph takes no width, here and in MeasureText alike. The text
        // pointer has already moved on, so the loop still ends.
        if (glyph == nullptr) {
            continue;
        }
        // The top byte is dropped because fully covered pixels take the colour unblended, and it
        // would land in the framebuffer: 0xFF102030 is drawn as 0x102030.
        BlitGlyph(fb, f->cache, *glyph, pen, y, color & 0xFFFFFFu, edge & 0xFFFFFFu,
                  f->request.outlined);
        pen += glyph->advance;
    }
}

// An empty string measures 0, and -1 means there is no font. Measuring also renders glyphs not yet
// cached.
int MeasureText(int font, const char* utf8) {
    Font* f = FontOf(font);
    if (f == nullptr) {
        return -1;
    }
    int width = 0;
    while (*utf8 != '\0') {
        const Glyph* glyph = GlyphOf(*f, NextCodepoint(utf8));
        if (glyph != nullptr) {
            width += glyph->advance;
        }
    }
    return width;
}

int CachedGlyphCount(int font) {
    const Font* f = FontOf(font);
    return f != nullptr ? f->cache.count : -1;
}

// `request` is written only when the font exists. The cache is the live one, so later text can add
// glyphs and move its pool.
const GlyphCache* FontGlyphCache(int font, FontRequest* request) {
    const Font* f = FontOf(font);
    if (f == nullptr) {
        return nullptr;
    }
    *request = f->request;
    return &f->cache;
}

void CloseFonts() {
    for (Font& font : textFonts.fonts) {
        font.open = false;
        ClearGlyphCache(font.cache);
    }
    textFonts.defaultFont.open = false;
    ClearGlyphCache(textFonts.defaultFont.cache);
    CloseGlyphFaces();
    textFonts.defaultTried = false;
    // Old names stay in the entries, but with the count at 0 they no longer match, and handles are
    // given out from 0 again.
    textFonts.fontCount = 0;
}
