// Opens a found face with SDL2_ttf at the size and weight a font asks for.
#pragma once

#include <SDL_ttf.h>

#include "platform/font_lookup.h"
#include "platform/glyph_raster.h"

struct FontSpec {
    int size;    // height of a character without the face's leading, in pixels
    int weight;  // 100..900
    bool antialias;
    bool outlined;
};

// Null when SDL2_ttf cannot open the file. Fills `style` with the face's
// ascent and the synthetic weight that makes up for a face lighter than asked.
TTF_Font* OpenFontFace(const FaceFile& face, const FontSpec& request, GlyphStyle* style);
