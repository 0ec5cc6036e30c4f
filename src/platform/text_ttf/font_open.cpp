#include "platform/text_ttf/font_open.h"

namespace {

// Strokes grow by one pixel on each side per this many pixels of size and
// 100 of missing weight: the heaviest weight on a regular face at 160 pixels
// grows 5 pixels each side, heavy yet with the letters still apart.
constexpr float BoldGrowthDivisor = 160.0f;
// A semibold wish on a regular face at small sizes takes the one-pixel smear.
constexpr int SmearWeightGap = 200;

}  // namespace

TTF_Font* OpenFontFace(const FaceFile& face, const FontRequest& request, GlyphStyle* style) {
    // At 72 dpi SDL2_ttf's point size is pixels per em, and its font height
    // is ascent + descent without the line gap: the character height we
    // want. Faces whose ascent + descent is not one em need another point
    // size, which a few proportional steps find.
    int points = request.size;
    TTF_Font* ttf = TTF_OpenFontIndex(face.path, points, face.index);
    if (ttf == nullptr) {
        return nullptr;
    }
    for (int step = 0; step < 4 && TTF_FontHeight(ttf) != request.size; ++step) {
        const int height = TTF_FontHeight(ttf);
        const int next = (points * request.size + height / 2) / height;
        if (next == points || next < 1 || TTF_SetFontSize(ttf, next) != 0) {
            break;
        }
        points = next;
    }
    // The layout is ours: fixed advances, no pair kerning.
    TTF_SetFontKerning(ttf, 0);

    style->antialias = request.antialias;
    style->outlined = request.outlined;
    style->ascent = TTF_FontAscent(ttf);
    style->boldRadius = 0.0f;
    style->boldSmear = false;
    const int missing = request.weight - face.weight;
    if (missing > 0) {
        const float radius = float(request.size) * float(missing) / 100.0f / BoldGrowthDivisor;
        if (radius >= 1.0f) {
            style->boldRadius = radius;
        } else if (missing >= SmearWeightGap) {
            style->boldSmear = true;
        }
    }
    return ttf;
}
