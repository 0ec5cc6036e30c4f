#include <cstdlib>
#include <initializer_list>

#include "platform/core/system_language.h"

ScreenLanguage SystemScreenLanguage() {
    // The order in which the C library itself picks the messages' locale.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') {
            return LanguageOfLocaleName(value);
        }
    }
    return DefaultScreenLanguage;
}
