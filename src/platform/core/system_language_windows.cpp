/*
 * Picks the screen language from the user interface language that Windows reports.
 */
#include <windows.h>

#include "platform/core/system_language.h"

ScreenLanguage SystemScreenLanguage() {
    return LanguageOfWindowsLangId(GetUserDefaultUILanguage());
}
