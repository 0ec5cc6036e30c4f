/*
 * Moves the player's settings between PlayerSettings fields and `name = value` text, led by one
 * constant table. A row reaches its field by a member pointer or, for bindings, by kind and
 * action. The switches in SettingValueText, ReadSettingValue, SettingDiffers and CopySetting do
 * the work for one row, and the loops that write, read, compare and merge are built on them.
 * Reading starts from a base that good lines overwrite, and the defaults are read from text by the
 * same path. A new setting needs a field and a row; a new kind needs a case in all four switches.
 */
#include "front/settings.h"

#include <cstring>

#include "front/key_names.h"
#include "front/vital_keys.h"
#include "replay/player_name.h"

// Indexed by PlayerAction, so the order is the enum's. SettingsHelp puts "pad." before a name to
// find the pad row, so each name must equal the part after the dot in the table's rows.
const char* const ActionNames[ActionCount] = {"left", "right", "down",  "up",  "jump",
                                              "slow", "auto",  "pause", "mute"};
const char* const ActionLabels[ActionCount] = {
    "Walk left",   "Walk right",  "Duck, fall faster", "Up (title: corridor)",
    "Jump, start", "Walk slowly", "AUTO (title)",      "Pause",
    "Mute"};
// In PlayerAction order too. Jump sets the confirm bit; it has no bit of its own here.
const PadBits ActionBits[ActionCount] = {BitLeft, BitRight, BitDown, BitUp, BitConfirm,
                                         BitSlow, BitAuto,  0,       0};

namespace {

// Shared by writing and reading. The space is part of it, so a name that is itself a comma can
// stand in a list: ",, X" splits into "," and "X".
constexpr const char* ListSeparator = ", ";

constexpr SettingRow Number(const char* name, int PlayerSettings::*field, int low, int high,
                            int step, const char* label, const char* help, const char* byDefault) {
    // Filled by position, so the values must follow the order of SettingRow's fields. ActionCount
    // stands for "no action", and of the four member pointers only the one that fits the kind is
    // set.
    return {name, SettingNumber, low,         high,  step,    {},      {},     label,
            help, byDefault,     ActionCount, field, nullptr, nullptr, nullptr};
}
constexpr SettingRow Switch(const char* name, bool PlayerSettings::*field, const char* label,
                            const char* help) {
    // The order of the words counts: index 0 is false and index 1 is true, both when writing and
    // when reading.
    return {name, SettingSwitch, 0,           1,       1,     {"off", "on"}, {"off", "on"}, label,
            help, "off",         ActionCount, nullptr, field, nullptr,       nullptr};
}
constexpr SettingRow Binding(const char* name, SettingKind kind, PlayerAction action,
                             const char* byDefault) {
    // No member pointer is set: BindingsOf finds the field from the kind and the action. The null
    // help keeps the row out of the first list in SettingsHelp, whose second loop shows the
    // bindings instead.
    return {name,    kind,      0,      MaxBindings, 1,       {},      {},     nullptr,
            nullptr, byDefault, action, nullptr,     nullptr, nullptr, nullptr};
}
// `high` is the most characters it takes.
constexpr SettingRow Text(const char* name, char (PlayerSettings::*field)[SettingTextBytes],
                          int high, const char* help) {
    return {name, SettingText, 0,           high,    1,       {},      {},   nullptr,
            help, "",          ActionCount, nullptr, nullptr, nullptr, field};
}

}  // namespace

// In the order the text writes them and the menu shows them.
const SettingRow SettingRows[] = {
    Number("music_volume", &PlayerSettings::musicVolume, 0, MaxVolume, VolumeStep, "Music volume",
           "0 to 100 (%); looping sounds are the music", "100"),
    Number("effects_volume", &PlayerSettings::effectsVolume, 0, MaxVolume, VolumeStep,
           "Effects volume", "0 to 100 (%)", "100"),
    Switch("calm", &PlayerSettings::calm, "Calm pictures (C)", "on or off (as --calm)"),
    Switch("fullscreen", &PlayerSettings::fullscreen, "Fullscreen (F11)",
           "on or off (as --fullscreen)"),
    {"language",
     SettingChoice,
     0,
     1,
     1,
     {"ja", "en"},
     {"Japanese", "English"},
     "Screen texts",
     "ja or en (the screen texts, as --language)",
     "ja",
     ActionCount,
     nullptr,
     nullptr,
     &PlayerSettings::language,
     nullptr},
    Switch("confirm_quit", &PlayerSettings::confirmQuit, nullptr,
           "on or off (Escape in play asks before it quits)"),
    Number("scale", &PlayerSettings::scale, 1, MaxWindowScale, 1, nullptr,
           "1 to 8 (the window's size, as --scale)", "1"),
    Number("audio_buffer", &PlayerSettings::audioBuffer, MinAudioBuffer, MaxAudioBuffer, 128,
           nullptr, "128 to 4096 (the sound device's buffer in sample frames)", "512"),
    Binding("key.left", SettingKeys, ActionLeft, "Left, Keypad 4"),
    Binding("key.right", SettingKeys, ActionRight, "Right, Keypad 6"),
    Binding("key.down", SettingKeys, ActionDown, "Down, Keypad 2"),
    Binding("key.up", SettingKeys, ActionUp, "Up, Keypad 8"),
    Binding("key.jump", SettingKeys, ActionJump, "Z"),
    Binding("key.slow", SettingKeys, ActionSlow, "X"),
    Binding("key.auto", SettingKeys, ActionAuto, "A"),
    Binding("key.pause", SettingKeys, ActionPause, "P"),
    Binding("key.mute", SettingKeys, ActionMute, "M"),
    Binding("pad.left", SettingPad, ActionLeft, ""),
    Binding("pad.right", SettingPad, ActionRight, ""),
    Binding("pad.down", SettingPad, ActionDown, ""),
    Binding("pad.up", SettingPad, ActionUp, ""),
    Binding("pad.jump", SettingPad, ActionJump, "a"),
    Binding("pad.slow", SettingPad, ActionSlow, "b"),
    Binding("pad.auto", SettingPad, ActionAuto, "y"),
    Binding("pad.pause", SettingPad, ActionPause, "start"),
    Binding("pad.mute", SettingPad, ActionMute, ""),
    Text("board", &PlayerSettings::board, SettingTextBytes - 1,
         "a board's http:// URL, where the result card and the records can send a game"),
    Text("name", &PlayerSettings::name, static_cast<int>(MaxPlayerNameCharacters),
         "your name on the board: up to 24 characters"),
};
// Counted here because the header declares the array without its size, so sizeof works only after
// the definition.
const int SettingRowCount = static_cast<int>(sizeof SettingRows / sizeof SettingRows[0]);

namespace {

// Takes off spaces and tabs only; ReadSettingsText removes the line's ending before it calls this.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    // Some character to keep exists by now, so the backward search finds one. For "  on " the
    // first is at 2 and the last at 3, which gives a length of 3 - 2 + 1 = 2.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A whole number from `low` to `high` written in no more digits than `high`
// has, or -1.
int SmallNumber(const std::string& text, int low, int high) {
    // The limit on digits also rules out overflow: with a `high` of 4096 the value cannot pass
    // 9999. Leading zeros count as digits, so for a `high` of 100 "007" gives 7 but "0100" is
    // refused.
    const size_t digits = std::to_string(high).size();
    if (text.empty() || text.size() > digits) {
        return -1;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    // -1 can stand for failure only as long as no number row has a `low` below 0.
    return value >= low && value <= high ? value : -1;
}

// For rows of the two binding kinds only: the others have ActionCount as their action, which is
// one past the end of both arrays.
Bindings& BindingsOf(const SettingRow& row, PlayerSettings* settings) {
    return row.kind == SettingKeys ? settings->keys[row.action] : settings->pad[row.action];
}
const Bindings& BindingsOf(const SettingRow& row, const PlayerSettings& settings) {
    return row.kind == SettingKeys ? settings.keys[row.action] : settings.pad[row.action];
}

int32_t CodeOfName(const std::string& name, bool keys) {
    if (keys) {
        const int32_t key = KeyFromName(name.c_str());
        // Escape is the front end's own: it goes back, and leaves a rebinding.
        return key == KeyEscape ? KeyUnknown : key;
    }
    const int32_t button = PadButtonFromName(name.c_str());
    // A failed pad name gets a value of its own, which must stay the same as `none` for pads in
    // ReadBindings.
    return button == PadInvalid ? KeyUnknown - 1 : button;
}

// A list of names; false when a name is unknown or there are too many.
bool ReadBindings(const std::string& text, bool keys, Bindings* bindings) {
    // Gathered apart and assigned at the end, so a bad name leaves the old bindings whole. An
    // empty text skips the loop and gives an empty list, which is how an action is left unbound.
    Bindings read = {0, {}};
    size_t start = 0;
    const int32_t none = keys ? KeyUnknown : KeyUnknown - 1;
    // `start` may equal the size: a separator at the very end then gives an empty name, which is
    // refused. For "Left, Keypad 4", 14 characters long, `start` goes 0, 6, 16 and the loop ends.
    while (!text.empty() && start <= text.size()) {
        size_t end = text.find(ListSeparator, start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string name = Trimmed(text.substr(start, end - start));
        // The count is checked before the write below, so a fifth name fails the whole list
        // instead of running past `codes`.
        if (name.empty() || read.count == MaxBindings) {
            return false;
        }
        const int32_t code = CodeOfName(name, keys);
        if (code == none) {
            return false;
        }
        read.codes[read.count++] = code;
        start = end + std::strlen(ListSeparator);
    }
    *bindings = read;
    return true;
}

bool HasControlBytes(const std::string& line) {
    for (char c : line) {
        // Without the cast, the bytes of UTF-8 characters would be negative where char is signed,
        // and Japanese names would count as control bytes.
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) {
            return true;
        }
    }
    return false;
}

// Empty, or a line that fits: a name as the boards take it, a URL without
// spaces.
bool ReadTextValue(const SettingRow& row, const std::string& text, PlayerSettings* settings) {
    // At most 255 bytes pass, which leaves one for the ending zero.
    if (text.size() >= SettingTextBytes || HasControlBytes(text)) {
        return false;
    }
    // The member pointer tells which text setting this is. An empty name skips PlayerNameProblem,
    // so the setting can be cleared.
    if (!text.empty() && row.text == &PlayerSettings::name && PlayerNameProblem(text) != nullptr) {
        return false;
    }
    if (row.text == &PlayerSettings::board && text.find_first_of(" \t") != std::string::npos) {
        return false;
    }
    char(&field)[SettingTextBytes] = settings->*row.text;
    // The memcpy brings no ending zero, so the field is zeroed first; this also wipes the rest of
    // a longer old text.
    std::memset(field, 0, SettingTextBytes);
    std::memcpy(field, text.data(), text.size());
    return true;
}

}  // namespace

// The match is exact, case included.
int FindSettingRow(const char* name) {
    for (int i = 0; i < SettingRowCount; ++i) {
        if (std::strcmp(SettingRows[i].name, name) == 0) {
            return i;
        }
    }
    return -1;
}

// SettingsText writes what this returns and ReadSettingValue has to take it back, so the two
// switches must change together.
std::string SettingValueText(const SettingRow& row, const PlayerSettings& settings) {
    switch (row.kind) {
        case SettingNumber:
            return std::to_string(settings.*row.number);
        case SettingSwitch:
            return row.values[settings.*row.flag ? 1 : 0];
        case SettingChoice:
            return row.values[settings.*row.choice == LanguageEnglish ? 1 : 0];
        case SettingKeys:
        case SettingPad: {
            std::string text;
            const Bindings& bindings = BindingsOf(row, settings);
            for (int i = 0; i < bindings.count; ++i) {
                text += i == 0 ? "" : ListSeparator;
                if (row.kind == SettingKeys) {
                    char name[KeyNameBytes];
                    KeyName(bindings.codes[i], name);
                    text += name;
                } else {
                    const char* name = PadButtonName(bindings.codes[i]);
                    // Adding a null pointer to a std::string is undefined, hence the check for a
                    // button that has no name.
                    text += name != nullptr ? name : "";
                }
            }
            return text;
        }
        case SettingText:
            return settings.*row.text;
    }
    return "";
}

bool ReadSettingValue(const SettingRow& row, const std::string& text, PlayerSettings* settings) {
    switch (row.kind) {
        case SettingNumber: {
            const int value = SmallNumber(text, row.low, row.high);
            // 0 is a proper value, a muted volume for one, so only a negative result means
            // failure.
            if (value < 0) {
                return false;
            }
            settings->*row.number = value;
            return true;
        }
        case SettingSwitch:
        case SettingChoice:
            for (int i = 0; i < MaxChoices; ++i) {
                if (text == row.values[i]) {
                    if (row.kind == SettingSwitch) {
                        settings->*row.flag = i == 1;
                    } else {
                        // The index becomes the enum's value, so the row's words must stand in the
                        // order of ScreenLanguage's enumerators.
                        settings->*row.choice = static_cast<ScreenLanguage>(i);
                    }
                    return true;
                }
            }
            return false;
        case SettingKeys:
        case SettingPad:
            return ReadBindings(text, row.kind == SettingKeys, &BindingsOf(row, settings));
        case SettingText:
            return ReadTextValue(row, text, settings);
    }
    return false;
}

bool SettingDiffers(const SettingRow& row, const PlayerSettings& a, const PlayerSettings& b) {
    switch (row.kind) {
        case SettingNumber:
            return a.*row.number != b.*row.number;
        case SettingSwitch:
            return a.*row.flag != b.*row.flag;
        case SettingChoice:
            return a.*row.choice != b.*row.choice;
        case SettingKeys:
        case SettingPad:
            return BindingsDiffer(BindingsOf(row, a), BindingsOf(row, b));
        case SettingText:
            return std::strcmp(a.*row.text, b.*row.text) != 0;
    }
    return false;
}

void CopySetting(const SettingRow& row, const PlayerSettings& from, PlayerSettings* to) {
    switch (row.kind) {
        case SettingNumber:
            to->*row.number = from.*row.number;
            break;
        case SettingSwitch:
            to->*row.flag = from.*row.flag;
            break;
        case SettingChoice:
            to->*row.choice = from.*row.choice;
            break;
        case SettingKeys:
        case SettingPad:
            // The list is replaced as a whole, count and order included, not joined with what `to`
            // had.
            BindingsOf(row, to) = BindingsOf(row, from);
            break;
        case SettingText:
            std::memcpy(to->*row.text, from.*row.text, SettingTextBytes);
            break;
    }
}

PlayerSettings DefaultPlayerSettings() {
    PlayerSettings settings = {};
    for (int i = 0; i < SettingRowCount; ++i) {
        // The result is not looked at: a default its own row cannot read would leave the field at
        // the zero set above. Bindings with "" as their default end up with no codes.
        ReadSettingValue(SettingRows[i], SettingRows[i].byDefault, &settings);
    }
    return settings;
}

SettingsReading ReadSettingsText(const std::string& text, const PlayerSettings& base) {
    SettingsReading reading = {base, 0, {}};
    // A byte order mark some editors put first.
    size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    // The number goes up for blank lines and comments as well, since `continue` still runs the
    // increment; the numbers reported therefore match those an editor shows.
    for (int number = 1; start < text.size(); ++number) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        // When the last line has no newline, this lands one past the size and ends the loop.
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        line = Trimmed(line);
        // Only a "#" at the start makes a comment; later in a line it belongs to the value.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // The first "=" splits the line, so a value may hold more of them, as a URL with a query
        // does. When a name comes twice, the later line that can be read wins.
        const size_t equals = line.find('=');
        bool read = false;
        if (equals != std::string::npos && !HasControlBytes(line)) {
            const int row = FindSettingRow(Trimmed(line.substr(0, equals)).c_str());
            read = row >= 0 && ReadSettingValue(SettingRows[row], Trimmed(line.substr(equals + 1)),
                                                &reading.settings);
        }
        if (!read) {
            // The count goes on past the array's room, and BadLinesText works out from it how many
            // lines go unnamed.
            if (reading.badLines < MaxBadLinesNamed) {
                reading.firstBadLines[reading.badLines] = number;
            }
            ++reading.badLines;
        }
    }
    // Must come after the last line, since any line may rebind or empty an action.
    KeepVitalKeys(reading.settings.keys);
    return reading;
}

std::string BadLinesText(const SettingsReading& reading) {
    std::string lines;
    const int named = reading.badLines < MaxBadLinesNamed ? reading.badLines : MaxBadLinesNamed;
    for (int i = 0; i < named; ++i) {
        lines += (i == 0 ? "" : ", ") + std::to_string(reading.firstBadLines[i]);
    }
    if (reading.badLines > named) {
        lines += " and " + std::to_string(reading.badLines - named) + " more";
    }
    return std::string(reading.badLines > 1 ? "lines " : "line ") + lines;
}

std::string SettingsText(const PlayerSettings& settings) {
    std::string text =
        "# Pyroskip's settings, written when they are changed in the game (P opens its menu).\n"
        "# One \"name = value\" a line; keys by SDL's key names, pad buttons by SDL's button\n"
        "# names, several separated by \", \".\n";
    for (int i = 0; i < SettingRowCount; ++i) {
        const std::string value = SettingValueText(SettingRows[i], settings);
        text += SettingRows[i].name;
        // An empty value is written too, not left out: on reading, a missing line keeps the base's
        // value, while "pad.up =" empties the list.
        text += value.empty() ? " =\n" : " = " + value + "\n";
    }
    return text;
}

std::string SettingsHelp() {
    std::string text;
    for (int i = 0; i < SettingRowCount; ++i) {
        const SettingRow& row = SettingRows[i];
        if (row.help == nullptr) {
            continue;
        }
        text += "  " + std::string(row.name);
        // Fills the name up to 16 columns: "music_volume" has 12 characters and gets 4 spaces. A
        // name of 16 or more still gets one space.
        text.append(
            row.name[0] != '\0' && std::strlen(row.name) < 16 ? 16 - std::strlen(row.name) : 1,
            ' ');
        text += std::string(row.help) + "; by default " +
                (row.byDefault[0] != '\0' ? row.byDefault : "none") + "\n";
    }
    text +=
        "  key.ACTION      key names, up to four separated by \", \", or none\n"
        "  pad.ACTION      pad button names (a, b, x, y, back, start, leftshoulder, dpup, ...)\n"
        "  ACTION and its keys and buttons by default:";
    for (int i = 0; i < SettingRowCount; ++i) {
        const SettingRow& row = SettingRows[i];
        if (row.kind == SettingKeys) {
            const int pad = FindSettingRow((std::string("pad.") + ActionNames[row.action]).c_str());
            const std::string buttons = pad >= 0 ? SettingRows[pad].byDefault : "";
            // `i` counts all rows of the table, so the lines break before rows 9, 12 and 15:
            // right, jump and pause. A row added ahead of the keys moves the breaks. The jump
            // entry reads "jump (Z; a)", and mute, with no button by default, "mute (M)".
            text += std::string(i % 3 == 0 ? "\n   " : "") + " " + ActionNames[row.action] + " (" +
                    (row.byDefault[0] != '\0' ? row.byDefault : "none") +
                    (buttons.empty() ? "" : "; " + buttons) + ")";
        }
    }
    return text + "\n";
}

// The order counts: "Z, X" differs from "X, Z". Codes past `count` are not compared, as BindAlone
// leaves old ones there.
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
    for (int i = 0; i < SettingRowCount; ++i) {
        if (SettingDiffers(SettingRows[i], a, b)) {
            return true;
        }
    }
    return false;
}

void KeepChanges(const PlayerSettings& before, const PlayerSettings& after, PlayerSettings* into) {
    for (int i = 0; i < SettingRowCount; ++i) {
        // If music was 100 before and 80 after, an `into` of 50 becomes 80; had it stayed at 100,
        // `into` would keep its 50.
        if (SettingDiffers(SettingRows[i], before, after)) {
            CopySetting(SettingRows[i], after, into);
        }
    }
}

bool IsBound(const Bindings& bindings, int32_t code) {
    for (int i = 0; i < bindings.count; ++i) {
        if (bindings.codes[i] == code) {
            return true;
        }
    }
    return false;
}

void BindAlone(Bindings (&table)[ActionCount], PlayerAction action, int32_t code) {
    for (Bindings& bindings : table) {
        int kept = 0;
        for (int i = 0; i < bindings.count; ++i) {
            if (bindings.codes[i] != code) {
                // Packs the kept codes to the front in their order. `kept` never passes `i`, so no
                // code is overwritten before it is read.
                bindings.codes[kept++] = bindings.codes[i];
            }
        }
        bindings.count = kept;
    }
    // Comes after the sweep, which would otherwise take the new code away again. The action's
    // other codes are dropped: with Z on jump and X on slow, binding X to jump leaves jump with X
    // alone and slow with nothing.
    table[action] = {1, {code}};
}

PlayerAction BoundAction(const Bindings (&table)[ActionCount], int32_t code) {
    for (int action = 0; action < ActionCount; ++action) {
        // A settings text may give one code to two actions; the first in the enum's order is then
        // the answer.
        if (IsBound(table[action], code)) {
            return static_cast<PlayerAction>(action);
        }
    }
    return ActionCount;
}
