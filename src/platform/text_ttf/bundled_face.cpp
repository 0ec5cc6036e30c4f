#include "platform/text_ttf/bundled_face.h"

#include <SDL.h>

#include <cstdio>

namespace {

// The face has one weight, regular.
constexpr int BundledWeight = 400;
// As fontconfig does for a face without a bold weight: a request for bold
// or heavier takes the face as bold, so that the synthetic emboldening is
// measured from 700, exactly as with the face fontconfig finds.
constexpr int BoldWeight = 700;
constexpr int MediumWeight = 500;

}  // namespace

bool FindBundledFace(const char* subfolder, int weight, FaceFile* face) {
    char* base = SDL_GetBasePath();  // the program's folder, in UTF-8, with its separator
    if (base == nullptr) {
        return false;
    }
    const int length =
        std::snprintf(face->path, sizeof face->path, "%s%s%s", base, subfolder, BundledFaceFile);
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
