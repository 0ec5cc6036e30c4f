#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstring>

#include "platform/text_ttf/bundled_face.h"
#include "platform/text_ttf/font_lookup.h"

namespace {

FcConfig* config = nullptr;

// A face that has these can show the game's kana and kanji; a Latin-only
// monospace face that fontconfig falls back to has none of them.
constexpr FcChar32 JapaneseProbes[] = {0x3042 /* あ */, 0x30A2 /* ア */, 0x5B89 /* 安 */};

bool CanShowJapanese(FcPattern* match) {
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) != FcResultMatch) {
        return false;
    }
    for (FcChar32 probe : JapaneseProbes) {
        if (!FcCharSetHasChar(charset, probe)) {
            return false;
        }
    }
    return true;
}

bool CopyFace(FcPattern* match, FaceFile* face) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) {
        return false;
    }
    const size_t length = std::strlen(reinterpret_cast<const char*>(file));
    if (length >= sizeof face->path) {
        return false;
    }
    std::memcpy(face->path, file, length + 1);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) {
        index = 0;
    }
    face->index = index;
    int fcWeight = FC_WEIGHT_REGULAR;
    if (FcPatternGetInteger(match, FC_WEIGHT, 0, &fcWeight) != FcResultMatch) {
        fcWeight = FC_WEIGHT_REGULAR;
    }
    face->weight = FcWeightToOpenType(fcWeight);
    return true;
}

// A system without a Japanese face of its own: the face the portable release
// ships in its data folder (bin/../share/pyroskip/fonts/).
bool FindShippedFace(int weight, FaceFile* face) {
    return FindBundledFace("../share/pyroskip/fonts/", weight, face);
}

}  // namespace

bool OpenFontLookup() {
    if (config == nullptr) {
        config = FcInitLoadConfigAndFonts();
    }
    return config != nullptr;
}

void CloseFontLookup() {
    if (config != nullptr) {
        FcConfigDestroy(config);
        config = nullptr;
    }
}

bool FindJapaneseMonoFace(int weight, FaceFile* face) {
    if (config == nullptr) {
        return FindShippedFace(weight, face);
    }
    // The plain monospace alias resolves to a Latin face; asking for Japanese
    // as well brings the Japanese fixed-pitch faces to the front.
    FcPattern* pattern = FcPatternCreate();
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("monospace"));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcLangSetDestroy(langs);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    const bool found = match != nullptr && CanShowJapanese(match) && CopyFace(match, face);
    if (match != nullptr) {
        FcPatternDestroy(match);
    }
    return found || FindShippedFace(weight, face);
}

void TellFaceMissing(bool found, const char* fontName) {
    std::fprintf(stderr, "pyroskip: %s %s (install fonts-vlgothic)\n",
                 found ? "cannot open the Japanese fixed-pitch font for"
                       : "no Japanese fixed-pitch font found for",
                 fontName);
}
