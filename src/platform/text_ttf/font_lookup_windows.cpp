// Windows: the game draws with the Japanese fixed-pitch face it ships in
// fonts\ beside the executable, the same face fontconfig picks on Linux.
#include <SDL.h>

#include <cstdio>

#include "platform/text_ttf/font_lookup.h"

namespace {

constexpr const char* BundledFace = "fonts\\VL-Gothic-Regular.ttf";
// The face has one weight, regular.
constexpr int BundledWeight = 400;
// As fontconfig does for a face without a bold weight: a request for bold
// or heavier takes the face as bold, so that the synthetic emboldening is
// measured from 700, exactly as on Linux.
constexpr int BoldWeight = 700;
constexpr int MediumWeight = 500;

bool lookupOpen = false;

}  // namespace

bool OpenFontLookup() {
    lookupOpen = true;
    return true;
}

void CloseFontLookup() {
    lookupOpen = false;
}

bool FindJapaneseMonoFace(int weight, FaceFile* face) {
    if (!lookupOpen) {
        return false;
    }
    char* base = SDL_GetBasePath();  // the executable's folder, in UTF-8, ending in '\'
    if (base == nullptr) {
        return false;
    }
    const int length = std::snprintf(face->path, sizeof face->path, "%s%s", base, BundledFace);
    SDL_free(base);
    if (length < 0 || length >= static_cast<int>(sizeof face->path)) {
        return false;
    }
    SDL_RWops* probe = SDL_RWFromFile(face->path, "rb");
    if (probe == nullptr) {
        return false;
    }
    SDL_RWclose(probe);
    face->index = 0;
    face->weight =
        weight >= BoldWeight && BundledWeight <= MediumWeight ? BoldWeight : BundledWeight;
    return true;
}
