// Windows: the game draws with the Japanese fixed-pitch face it ships in
// fonts\ beside the executable, the same face fontconfig picks on Linux.
#include "platform/text_ttf/bundled_face.h"
#include "platform/text_ttf/font_lookup.h"

namespace {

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
    return lookupOpen && FindBundledFace("fonts\\", weight, face);
}
