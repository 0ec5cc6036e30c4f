/*
 * Keeps two screen settings in memory for the whole process; a change is seen by whoever asks
 * next.
 */
#include "platform.h"

namespace {
bool calmPictures = false;
ScreenLanguage screenLanguage = LanguageJapanese;
}  // namespace

bool CalmPictures() {
    return calmPictures;
}

void SetCalmPictures(bool on) {
    calmPictures = on;
}

ScreenLanguage CurrentScreenLanguage() {
    return screenLanguage;
}

void SetScreenLanguage(ScreenLanguage language) {
    screenLanguage = language;
}
