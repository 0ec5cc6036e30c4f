/*
 * Chooses one of two constant text tables on each call; a language other than English gets the
 * Japanese one.
 */
#include "screen_texts.h"

#include "platform.h"

namespace {

// Filled by position, in the order of ScreenTexts' fields.
const ScreenTexts Japanese = {
    "Z押してスタート", "レベル（1～5）←→:%d", "安地表示↑↓：あり", "安地表示↑↓：なし", "ぐはっ",
    "やったー",
};

const ScreenTexts English = {
    "Press Z to start",
    "Level (1 to 5), ← →: %d",
    "Safe corridor ↑↓: on",
    "Safe corridor ↑↓: off",
    "Ugh!",
    "I did it!",
};

}  // namespace

const ScreenTexts& CurrentScreenTexts() {
    return CurrentScreenLanguage() == LanguageEnglish ? English : Japanese;
}
