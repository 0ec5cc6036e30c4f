// The Japanese fixed-pitch face a release ships beside the game, for systems
// that have none of their own: the face fontconfig picks on Debian, so that
// the game draws the same pixels with it.
#pragma once

#include <cstddef>

#include "platform/text_ttf/font_lookup.h"

constexpr const char* BundledFaceFile = "VL-Gothic-Regular.ttf";

// Where the bundled face belongs: the program's folder joined with
// `subfolder` (which ends in a separator). False when the program's folder
// is unknown or the path is too long.
bool BundledFacePath(const char* subfolder, char* path, size_t size);
// The bundled face at that path, weighted as fontconfig weights a face that
// has one weight. False when that file cannot be opened.
bool FindBundledFace(const char* subfolder, int weight, FaceFile* face);
