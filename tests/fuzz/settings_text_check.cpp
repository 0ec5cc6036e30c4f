#include <string>

#include "front/settings.h"
#include "fuzz/fuzz_checks.h"

namespace {

// Keys are key codes other than none (0); pad buttons SDL's button
// numbers, 0 up to 21.
bool InRange(const Bindings& bindings, bool pad) {
    if (bindings.count < 0 || bindings.count > MaxBindings) {
        return false;
    }
    for (int i = 0; i < bindings.count; ++i) {
        const int32_t code = bindings.codes[i];
        if (pad ? code < 0 || code >= 21 : code == 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Whatever the text, every setting read is in its range, no more lines are
// bad than the text has, and what was read, written again, reads back the
// same with no bad line.
const char* CheckSettingsText(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const PlayerSettings defaults = DefaultPlayerSettings();
    const SettingsReading reading = ReadSettingsText(text, defaults);
    const PlayerSettings& read = reading.settings;
    if (read.musicVolume < 0 || read.musicVolume > MaxVolume || read.effectsVolume < 0 ||
        read.effectsVolume > MaxVolume || read.scale < 1 || read.scale > MaxWindowScale ||
        read.audioBuffer < MinAudioBuffer || read.audioBuffer > MaxAudioBuffer ||
        (read.language != LanguageJapanese && read.language != LanguageEnglish)) {
        return "a setting out of its range was read";
    }
    for (int action = 0; action < ActionCount; ++action) {
        if (!InRange(read.keys[action], false) || !InRange(read.pad[action], true)) {
            return "a binding out of range was read";
        }
    }
    size_t lines = 1;
    for (char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    if (reading.badLines < 0 || static_cast<size_t>(reading.badLines) > lines) {
        return "more bad lines than lines";
    }
    const SettingsReading again = ReadSettingsText(SettingsText(read), defaults);
    if (again.badLines != 0) {
        return "the settings written cannot all be read back";
    }
    if (SettingsDiffer(again.settings, read)) {
        return "the settings written read back different";
    }
    return nullptr;
}
