// The language the player's system asks for, to preselect the screen
// texts' language: Japanese for Japanese, English for any other language,
// and the game's own (Japanese) when the system names none.
#pragma once

#include <cstdint>

#include "platform.h"

constexpr ScreenLanguage DefaultScreenLanguage = LanguageJapanese;

// A POSIX locale name ("ja_JP.UTF-8", "en_US", "C", "POSIX") or a language
// tag as browsers give them ("ja", "en-GB"). Null or empty names no language.
ScreenLanguage LanguageOfLocaleName(const char* name);

// A Windows language identifier (GetUserDefaultUILanguage's): its primary
// language, the low ten bits, is Japanese or not; 0 is neutral.
ScreenLanguage LanguageOfWindowsLangId(uint16_t langId);

// The system's own: on POSIX the first of LC_ALL, LC_MESSAGES and LANG that
// is set and not empty, on Windows the user interface language.
ScreenLanguage SystemScreenLanguage();
