// Opens a found face with SDL2_ttf at the size and weight a font asks for.
#pragma once

#include <SDL_ttf.h>

#include "platform/text/glyph_source.h"
#include "platform/text_ttf/font_lookup.h"
#include "platform/text_ttf/glyph_raster.h"

// Null when SDL2_ttf cannot open the file. Fills `style` with the face's
// ascent and the synthetic weight that makes up for a face lighter than asked.
TTF_Font* OpenFontFace(const FaceFile& face, const FontRequest& request, GlyphStyle* style);
