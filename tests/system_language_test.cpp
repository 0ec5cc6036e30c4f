/*
 * Checks how a screen language is chosen from a locale name, a Windows language identifier or the
 * POSIX environment. Each source has three outcomes: Japanese, English for any other language it
 * recognises, and DefaultScreenLanguage where no language is named. The first two tests pass their
 * values straight in and share nothing. The last one, left out on Windows, changes variables of
 * the whole process and puts them back when its table is done.
 */
#include "platform/core/system_language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(SystemLanguageTest, LocaleNamesAndLanguageTags) {
    const struct {
        const char* name;
        ScreenLanguage language;
    } cases[] = {
        {"ja_JP.UTF-8", LanguageJapanese},
        {"ja", LanguageJapanese},
        {"JA-jp", LanguageJapanese},
        {"ja_JP.eucJP@modifier", LanguageJapanese},
        {"en_US.UTF-8", LanguageEnglish},
        {"en-GB", LanguageEnglish},
        {"de_DE@euro", LanguageEnglish},
        {"fr", LanguageEnglish},
        // Javanese and other codes that begin with "ja" are not Japanese.
        {"jv_ID", LanguageEnglish},
        {"jam", LanguageEnglish},
        {"jap_JP", LanguageEnglish},
        // No language: the game's own.
        {"C", DefaultScreenLanguage},
        {"C.UTF-8", DefaultScreenLanguage},
        {"POSIX", DefaultScreenLanguage},
        {"", DefaultScreenLanguage},
        {nullptr, DefaultScreenLanguage},
        {"japanese", DefaultScreenLanguage},
        {"12_34", DefaultScreenLanguage},
        {"/usr/lib/locale/x", DefaultScreenLanguage},
        {"ja JP", DefaultScreenLanguage},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LanguageOfLocaleName(c.name), c.language) << (c.name ? c.name : "(null)");
    }
}

// The low ten bits hold the primary language: 0x0411 and 0x0811 both leave 0x11, Japanese, and
// 0x0400 leaves 0, no language.
TEST(SystemLanguageTest, WindowsLanguageIdentifiers) {
    EXPECT_EQ(LanguageOfWindowsLangId(0x0411), LanguageJapanese);  // ja-JP
    EXPECT_EQ(LanguageOfWindowsLangId(0x0011), LanguageJapanese);
    EXPECT_EQ(LanguageOfWindowsLangId(0x0409), LanguageEnglish);  // en-US
    EXPECT_EQ(LanguageOfWindowsLangId(0x0407), LanguageEnglish);  // de-DE
    // Only the primary language counts: a sublanguage bit is not Japanese.
    EXPECT_EQ(LanguageOfWindowsLangId(0x0811), LanguageJapanese);
    EXPECT_EQ(LanguageOfWindowsLangId(0x0000), DefaultScreenLanguage);
    EXPECT_EQ(LanguageOfWindowsLangId(0x0400), DefaultScreenLanguage);
}

#ifndef _WIN32
// The first variable that is set and not empty wins, even when it names no
// language.
TEST(SystemLanguageTest, PosixVariablesInTheirOrder) {
    const struct {
        const char* all;
        const char* messages;
        const char* lang;
        ScreenLanguage language;
    } cases[] = {
        {nullptr, nullptr, "en_US.UTF-8", LanguageEnglish},
        {nullptr, nullptr, "ja_JP.UTF-8", LanguageJapanese},
        {"", "", "en_US.UTF-8", LanguageEnglish},
        {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", LanguageJapanese},
        {"en_GB.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", LanguageEnglish},
        {"C", nullptr, "en_US.UTF-8", DefaultScreenLanguage},
        {nullptr, nullptr, nullptr, DefaultScreenLanguage},
    };
    // In order of precedence, matching the order of `values` below.
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string saved[3];
    bool wasSet[3];
    for (int i = 0; i < 3; ++i) {
        const char* value = std::getenv(names[i]);
        // Kept apart from the text, because a variable set to nothing and one not set both save as
        // "". The text itself is copied, as later setenv calls may invalidate getenv's pointer.
        wasSet[i] = value != nullptr;
        saved[i] = value != nullptr ? value : "";
    }
    for (const auto& c : cases) {
        const char* values[] = {c.all, c.messages, c.lang};
        for (int i = 0; i < 3; ++i) {
            // Null in the table means not set, while "" sets the variable to an empty text; both
            // must be passed over.
            if (values[i] == nullptr) {
                unsetenv(names[i]);
            } else {
                setenv(names[i], values[i], 1);
            }
        }
        EXPECT_EQ(SystemScreenLanguage(), c.language)
            << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
    // Reached even after a mismatch, since the checks above are EXPECTs and do not leave the test.
    for (int i = 0; i < 3; ++i) {
        if (wasSet[i]) {
            setenv(names[i], saved[i].c_str(), 1);
        } else {
            unsetenv(names[i]);
        }
    }
}
#endif

}  // namespace
