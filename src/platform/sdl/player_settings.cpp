/*
 * Reads the player's settings from text, writes them back in the same form, and compares and
 * rebinds them. Reading starts from a base and changes only what valid lines name, so a bad line
 * costs no more than itself. The names in ActionNames serve both directions, so text from
 * SettingsText is understood by ReadSettingsText. Files are not touched here; the caller passes
 * and receives strings.
 */
#include "platform/sdl/player_settings.h"

#include <SDL.h>

#include <cstring>

#include "platform/sdl/vital_keys.h"

// Indexed by action, as are ActionBits and the binding tables, so the order must stay the same in
// all of them. A changed name makes lines already written under the old one unreadable.
const char* const ActionNames[ActionCount] = {"left", "right", "down",  "up",  "jump",
                                              "slow", "auto",  "pause", "mute"};
// Pause and mute have no bit.
const PadBits ActionBits[ActionCount] = {BitLeft, BitRight, BitDown, BitUp, BitConfirm,
                                         BitSlow, BitAuto,  0,       0};

namespace {

// Both characters count, so the comma key can itself be listed: ",, Z" reads as the comma key and
// Z.
constexpr const char* ListSeparator = ", ";

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A whole number from 0 to `most` written in at most three digits, or -1.
int SmallNumber(const std::string& text, int most) {
    // The limit of three digits also keeps the sum below from overflowing. Leading zeros pass:
    // "007" is 7.
    if (text.empty() || text.size() > 3) {
        return -1;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value <= most ? value : -1;
}

// "on" or "off" into `flag`; false for anything else.
bool OnOff(const std::string& text, bool* flag) {
    if (text == "on" || text == "off") {
        *flag = text == "on";
        return true;
    }
    return false;
}

int32_t KeyFromName(const std::string& name) {
    // SDL gives SDLK_UNKNOWN for a name it does not know, so Escape is refused in the same way as
    // a misspelt name.
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    // Escape is the window's own: it quits, and leaves a rebinding.
    return key == SDLK_ESCAPE ? SDLK_UNKNOWN : key;
}

int32_t PadButtonFromName(const std::string& name) {
    return SDL_GameControllerGetButtonFromString(name.c_str());
}

// A list of names into `bindings`; false when a name is unknown or there
// are too many.
bool ReadBindings(const std::string& text, bool keys, Bindings* bindings) {
    // Collected apart and copied only at the end, so that a bad list leaves the old bindings
    // whole. An empty text is valid and unbinds the action.
    Bindings read = {0, {}};
    size_t start = 0;
    while (!text.empty() && start <= text.size()) {
        size_t end = text.find(ListSeparator, start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string name = Trimmed(text.substr(start, end - start));
        const int32_t code = keys ? KeyFromName(name) : PadButtonFromName(name);
        // The count is checked before the code is stored, so a list longer than MaxBindings is
        // refused rather than cut short.
        if (name.empty() || read.count == MaxBindings ||
            code == (keys ? static_cast<int32_t>(SDLK_UNKNOWN)
                          : static_cast<int32_t>(SDL_CONTROLLER_BUTTON_INVALID))) {
            return false;
        }
        read.codes[read.count++] = code;
        // After the last name this lies beyond the text's end, which ends the loop.
        start = end + std::strlen(ListSeparator);
    }
    *bindings = read;
    return true;
}

// One line's setting into `settings`; false when it cannot be read.
bool ReadLine(const std::string& name, const std::string& value, PlayerSettings* settings) {
    if (name == "music_volume" || name == "effects_volume") {
        const int volume = SmallNumber(value, MaxVolume);
        if (volume < 0) {
            return false;
        }
        (name == "music_volume" ? settings->musicVolume : settings->effectsVolume) = volume;
        return true;
    }
    if (name == "calm") {
        return OnOff(value, &settings->calm);
    }
    if (name == "fullscreen") {
        return OnOff(value, &settings->fullscreen);
    }
    if (name == "language") {
        if (value != "ja" && value != "en") {
            return false;
        }
        settings->language = value == "en" ? LanguageEnglish : LanguageJapanese;
        return true;
    }
    if (name == "scale") {
        const int scale = SmallNumber(value, MaxWindowScale);
        // Catches both the -1 of an unreadable number and a scale of 0.
        if (scale < 1) {
            return false;
        }
        settings->scale = scale;
        return true;
    }
    // rfind from position 0 tests only the beginning of the name.
    const bool keys = name.rfind("key.", 0) == 0;
    const bool pad = name.rfind("pad.", 0) == 0;
    if (!keys && !pad) {
        return false;
    }
    for (int action = 0; action < ActionCount; ++action) {
        // The whole rest of the name must match. Starting at 4 is valid because one of the two
        // four-character prefixes was found.
        if (name.compare(4, std::string::npos, ActionNames[action]) == 0) {
            return ReadBindings(value, keys,
                                keys ? &settings->keys[action] : &settings->pad[action]);
        }
    }
    return false;
}

bool HasControlBytes(const std::string& line) {
    for (char c : line) {
        // The cast matters where char is signed: bytes of UTF-8 key names from 0x80 up would
        // otherwise be negative and count as control bytes.
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) {
            return true;
        }
    }
    return false;
}

// Writes one line such as "key.left = Left, Keypad 4". With no bindings nothing follows the equals
// sign, which ReadBindings takes as an empty list.
void AppendBindings(std::string* text, const char* kind, int action, const Bindings& bindings) {
    *text += kind;
    *text += ActionNames[action];
    *text += " =";
    for (int i = 0; i < bindings.count; ++i) {
        *text += i == 0 ? " " : ListSeparator;
        // The first letter of `kind` decides whether the codes are keycodes or pad buttons, so it
        // must agree with the table passed.
        if (kind[0] == 'k') {
            *text += SDL_GetKeyName(bindings.codes[i]);
        } else {
            *text += SDL_GameControllerGetStringForButton(
                static_cast<SDL_GameControllerButton>(bindings.codes[i]));
        }
    }
    *text += "\n";
}

}  // namespace

PlayerSettings DefaultPlayerSettings() {
    // Tables left empty here mean no binding: on the pad, the four directions and mute have none.
    PlayerSettings settings = {MaxVolume, MaxVolume, false, LanguageJapanese, false, 1, {}, {}};
    settings.keys[ActionLeft] = {2, {SDLK_LEFT, SDLK_KP_4}};
    settings.keys[ActionRight] = {2, {SDLK_RIGHT, SDLK_KP_6}};
    settings.keys[ActionDown] = {2, {SDLK_DOWN, SDLK_KP_2}};
    settings.keys[ActionUp] = {2, {SDLK_UP, SDLK_KP_8}};
    settings.keys[ActionJump] = {1, {SDLK_z}};
    settings.keys[ActionSlow] = {1, {SDLK_x}};
    settings.keys[ActionAuto] = {1, {SDLK_a}};
    settings.keys[ActionPause] = {1, {SDLK_p}};
    settings.keys[ActionMute] = {1, {SDLK_m}};
    settings.pad[ActionJump] = {1, {SDL_CONTROLLER_BUTTON_A}};
    settings.pad[ActionSlow] = {1, {SDL_CONTROLLER_BUTTON_B}};
    settings.pad[ActionAuto] = {1, {SDL_CONTROLLER_BUTTON_Y}};
    settings.pad[ActionPause] = {1, {SDL_CONTROLLER_BUTTON_START}};
    return settings;
}

// When a name comes twice, the later valid line wins. Lines that cannot be read are counted and
// leave the settings as they were.
SettingsReading ReadSettingsText(const std::string& text, const PlayerSettings& base) {
    SettingsReading reading = {base, 0, {}};
    // A byte order mark some editors put first.
    size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    // Blank lines and comments are counted too, so the numbers are those an editor shows.
    for (int number = 1; start < text.size(); ++number) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Takes off the carriage return of Windows line ends, which would otherwise be refused as
        // a control byte.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        line = Trimmed(line);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // The first equals sign divides the line, so the value may hold another: "key.jump = ="
        // binds that key.
        const size_t equals = line.find('=');
        const bool read = equals != std::string::npos && !HasControlBytes(line) &&
                          ReadLine(Trimmed(line.substr(0, equals)),
                                   Trimmed(line.substr(equals + 1)), &reading.settings);
        if (!read) {
            // Only the first few line numbers are kept, while badLines goes on counting and may
            // exceed the array's length.
            if (reading.badLines < MaxBadLinesNamed) {
                reading.firstBadLines[reading.badLines] = number;
            }
            ++reading.badLines;
        }
    }
    // Done after the last line, so that it works on the final key table and no later line can undo
    // it.
    KeepVitalKeys(reading.settings.keys);
    return reading;
}

std::string SettingsText(const PlayerSettings& settings) {
    std::string text =
        "# Pyroskip's settings, written when they are changed in the game (P opens its menu).\n"
        "# One \"name = value\" a line; keys by SDL's key names, pad buttons by SDL's button\n"
        "# names, several separated by \", \".\n";
    text += "music_volume = " + std::to_string(settings.musicVolume) + "\n";
    text += "effects_volume = " + std::to_string(settings.effectsVolume) + "\n";
    text += std::string("calm = ") + (settings.calm ? "on" : "off") + "\n";
    text +=
        std::string("language = ") + (settings.language == LanguageEnglish ? "en" : "ja") + "\n";
    text += std::string("fullscreen = ") + (settings.fullscreen ? "on" : "off") + "\n";
    text += "scale = " + std::to_string(settings.scale) + "\n";
    // Actions without bindings are written as well, so that reading the text over a base that
    // binds them clears them again.
    for (int action = 0; action < ActionCount; ++action) {
        AppendBindings(&text, "key.", action, settings.keys[action]);
    }
    for (int action = 0; action < ActionCount; ++action) {
        AppendBindings(&text, "pad.", action, settings.pad[action]);
    }
    return text;
}

// The order counts: the same codes listed differently are a difference. Codes beyond the count are
// ignored.
bool BindingsDiffer(const Bindings& a, const Bindings& b) {
    if (a.count != b.count) {
        return true;
    }
    for (int i = 0; i < a.count; ++i) {
        if (a.codes[i] != b.codes[i]) {
            return true;
        }
    }
    return false;
}

bool SettingsDiffer(const PlayerSettings& a, const PlayerSettings& b) {
    if (a.musicVolume != b.musicVolume || a.effectsVolume != b.effectsVolume || a.calm != b.calm ||
        a.language != b.language || a.fullscreen != b.fullscreen || a.scale != b.scale) {
        return true;
    }
    for (int action = 0; action < ActionCount; ++action) {
        if (BindingsDiffer(a.keys[action], b.keys[action]) ||
            BindingsDiffer(a.pad[action], b.pad[action])) {
            return true;
        }
    }
    return false;
}

bool IsBound(const Bindings& bindings, int32_t code) {
    for (int i = 0; i < bindings.count; ++i) {
        if (bindings.codes[i] == code) {
            return true;
        }
    }
    return false;
}

// Gives `code` to one action alone. It is first taken from every action in the table, then becomes
// the only binding of `action`, whose other codes are dropped. With jump on Z and slow on X,
// binding jump to X leaves slow with nothing.
void BindAlone(Bindings (&table)[ActionCount], PlayerAction action, int32_t code) {
    for (Bindings& bindings : table) {
        int kept = 0;
        for (int i = 0; i < bindings.count; ++i) {
            if (bindings.codes[i] != code) {
                // Closes the gaps in place; `kept` never runs ahead of `i`, so no code is
                // overwritten before it is read.
                bindings.codes[kept++] = bindings.codes[i];
            }
        }
        bindings.count = kept;
    }
    table[action] = {1, {code}};
}
