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

bool BundledFacePath(const char* subfolder, char* path, size_t size) {
    char* base = SDL_GetBasePath();  // the program's folder, in UTF-8, with its separator
    if (base == nullptr) {
        return false;
    }
    const int length = std::snprintf(path, size, "%s%s%s", base, subfolder, BundledFaceFile);
    SDL_free(base);
    return length >= 0 && length < static_cast<int>(size);
}

bool FindBundledFace(const char* subfolder, int weight, FaceFile* face) {
    if (!BundledFacePath(subfolder, face->path, sizeof face->path)) {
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
