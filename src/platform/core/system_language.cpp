#include "platform/core/system_language.h"

namespace {

constexpr uint16_t WindowsJapanese = 0x11;  // LANG_JAPANESE
constexpr uint16_t PrimaryLanguageMask = 0x3ff;

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// What ends a language code: the end, a territory, a code set or a modifier.
bool EndsCode(char c) {
    return c == '\0' || c == '_' || c == '-' || c == '.' || c == '@';
}

}  // namespace

ScreenLanguage LanguageOfLocaleName(const char* name) {
    if (name == nullptr) {
        return DefaultScreenLanguage;
    }
    // ISO 639 codes are two or three letters; "C" and "POSIX" (and anything
    // else) are no language.
    int letters = 0;
    while (IsLetter(name[letters]) && letters < 4) {
        ++letters;
    }
    if (letters < 2 || letters > 3 || !EndsCode(name[letters])) {
        return DefaultScreenLanguage;
    }
    return letters == 2 && Lower(name[0]) == 'j' && Lower(name[1]) == 'a' ? LanguageJapanese
                                                                          : LanguageEnglish;
}

ScreenLanguage LanguageOfWindowsLangId(uint16_t langId) {
    const uint16_t primary = langId & PrimaryLanguageMask;
    if (primary == 0) {
        return DefaultScreenLanguage;
    }
    return primary == WindowsJapanese ? LanguageJapanese : LanguageEnglish;
}
