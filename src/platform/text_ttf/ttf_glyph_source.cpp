// Glyphs from a Japanese fixed-pitch typeface found through fontconfig (or
// shipped beside the game) and rendered by SDL2_ttf.
#include <SDL_ttf.h>

#include <cstdio>

#include "platform/text/glyph_source.h"
#include "platform/text_ttf/font_lookup.h"
#include "platform/text_ttf/font_open.h"
#include "platform/text_ttf/glyph_raster.h"

namespace {

struct TtfFaces {
    bool started;          // SDL2_ttf and fontconfig are up
    bool ttfStarted;       // our TTF_Init, to be matched by TTF_Quit
    bool failureReported;  // a missing face is told once, not per font
    TTF_Font* ttf[DefaultFontSlot + 1];
    GlyphStyle style[DefaultFontSlot + 1];
};

TtfFaces ttfFaces;

void ReportFailure(bool found, const char* fontName) {
    if (!ttfFaces.failureReported) {
        TellFaceMissing(found, fontName);
        ttfFaces.failureReported = true;
    }
}

void StartFaces() {
    if (ttfFaces.started) {
        return;
    }
    ttfFaces.started = true;
    // SDL2_ttf needs no video: the headless runner renders text too.
    ttfFaces.ttfStarted = TTF_Init() == 0;
    if (!ttfFaces.ttfStarted) {
        std::fprintf(stderr, "pyroskip: cannot start SDL2_ttf: %s\n", TTF_GetError());
        ttfFaces.failureReported = true;
    }
    OpenFontLookup();
}

}  // namespace

bool OpenGlyphFace(int slot, const FontRequest& request, const char* fontName) {
    StartFaces();
    if (!ttfFaces.ttfStarted) {
        return false;
    }
    FaceFile face;
    if (!FindJapaneseMonoFace(request.weight, &face)) {
        ReportFailure(false, fontName);
        return false;
    }
    ttfFaces.ttf[slot] = OpenFontFace(face, request, &ttfFaces.style[slot]);
    if (ttfFaces.ttf[slot] == nullptr) {
        ReportFailure(true, fontName);
        return false;
    }
    return true;
}

const Glyph* RenderGlyph(int slot, uint32_t codepoint, GlyphCache& cache) {
    if (ttfFaces.ttf[slot] == nullptr) {
        return nullptr;
    }
    return RasterizeGlyph(ttfFaces.ttf[slot], ttfFaces.style[slot], codepoint, cache);
}

void CloseGlyphFaces() {
    for (TTF_Font*& ttf : ttfFaces.ttf) {
        if (ttf != nullptr) {
            TTF_CloseFont(ttf);
            ttf = nullptr;
        }
    }
    CloseFontLookup();
    if (ttfFaces.ttfStarted) {
        TTF_Quit();
    }
    ttfFaces.started = false;
    ttfFaces.ttfStarted = false;
    ttfFaces.failureReported = false;
}
