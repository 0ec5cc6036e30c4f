/*
 * Translates key codes and pad button numbers to names and back, by searching constant tables, so
 * nothing here changes state. A key is either a character, handled by arithmetic on its code, or
 * one of a table of worded keys, found by a linear scan. Reading a name tries a single character
 * first, then the worded names in any case, then the browser's codes, and ends in KeyUnknown.
 * Writing and reading agree: a key's written name reads back as the same code. Pad buttons are
 * plain indexes into parallel tables, with a further table for the browser's numbering.
 */
#include "front/key_names.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Puts a scancode in the key code range above all characters: S(79) equals KeyRight, and cannot be
// mistaken for 'O', which is 79 as a plain character.
constexpr int32_t S(int scancode) {
    return scancode | ScancodeKeyBit;
}

// Keys whose names are words, with the browser's code for the same place.
struct NamedKey {
    int32_t code;
    const char* name;
    // Null where the table gives no browser code, as for Menu; KeyFromPageCode tests for that
    // before comparing.
    const char* pageCode;
};
// Names must stay shorter than KeyNameBytes, or snprintf in KeyName cuts them and they no longer
// read back. The longest, "Keypad Enter", takes 12 characters plus the terminator of the 16 bytes.
const NamedKey NamedKeys[] = {
    {'\r', "Return", "Enter"},
    {27, "Escape", "Escape"},
    {'\b', "Backspace", "Backspace"},
    {'\t', "Tab", "Tab"},
    {' ', "Space", "Space"},
    {127, "Delete", "Delete"},
    {S(57), "CapsLock", "CapsLock"},
    {S(58), "F1", "F1"},
    {S(59), "F2", "F2"},
    {S(60), "F3", "F3"},
    {S(61), "F4", "F4"},
    {S(62), "F5", "F5"},
    {S(63), "F6", "F6"},
    {S(64), "F7", "F7"},
    {S(65), "F8", "F8"},
    {S(66), "F9", "F9"},
    {S(67), "F10", "F10"},
    {S(68), "F11", "F11"},
    {S(69), "F12", "F12"},
    {S(70), "PrintScreen", "PrintScreen"},
    {S(71), "ScrollLock", "ScrollLock"},
    {S(72), "Pause", "Pause"},
    {S(73), "Insert", "Insert"},
    {S(74), "Home", "Home"},
    {S(75), "PageUp", "PageUp"},
    {S(77), "End", "End"},
    {S(78), "PageDown", "PageDown"},
    {S(79), "Right", "ArrowRight"},
    {S(80), "Left", "ArrowLeft"},
    {S(81), "Down", "ArrowDown"},
    {S(82), "Up", "ArrowUp"},
    {S(83), "Numlock", "NumLock"},
    {S(84), "Keypad /", "NumpadDivide"},
    {S(85), "Keypad *", "NumpadMultiply"},
    {S(86), "Keypad -", "NumpadSubtract"},
    {S(87), "Keypad +", "NumpadAdd"},
    {S(88), "Keypad Enter", "NumpadEnter"},
    {S(89), "Keypad 1", "Numpad1"},
    {S(90), "Keypad 2", "Numpad2"},
    {S(91), "Keypad 3", "Numpad3"},
    {S(92), "Keypad 4", "Numpad4"},
    {S(93), "Keypad 5", "Numpad5"},
    {S(94), "Keypad 6", "Numpad6"},
    {S(95), "Keypad 7", "Numpad7"},
    {S(96), "Keypad 8", "Numpad8"},
    {S(97), "Keypad 9", "Numpad9"},
    {S(98), "Keypad 0", "Numpad0"},
    {S(99), "Keypad .", "NumpadDecimal"},
    {S(101), "Application", "ContextMenu"},
    {S(103), "Keypad =", "NumpadEqual"},
    {S(104), "F13", "F13"},
    {S(105), "F14", "F14"},
    {S(106), "F15", "F15"},
    {S(107), "F16", "F16"},
    {S(108), "F17", "F17"},
    {S(109), "F18", "F18"},
    {S(110), "F19", "F19"},
    {S(111), "F20", "F20"},
    {S(112), "F21", "F21"},
    {S(113), "F22", "F22"},
    {S(114), "F23", "F23"},
    {S(115), "F24", "F24"},
    {S(118), "Menu", nullptr},
    {S(133), "Keypad ,", "NumpadComma"},
    {S(224), "Left Ctrl", "ControlLeft"},
    {S(225), "Left Shift", "ShiftLeft"},
    {S(226), "Left Alt", "AltLeft"},
    {S(227), "Left GUI", "MetaLeft"},
    {S(228), "Right Ctrl", "ControlRight"},
    {S(229), "Right Shift", "ShiftRight"},
    {S(230), "Right Alt", "AltRight"},
    {S(231), "Right GUI", "MetaRight"},
};

// The page's codes of the keys that carry a character on a US keyboard.
struct CharacterKey {
    const char* pageCode;
    char character;
};
// Searched before NamedKeys, and compared with case, unlike the worded names. The letters and
// digits are missing because KeyFromPageCode works them out from the code's last character.
const CharacterKey CharacterKeys[] = {
    {"Minus", '-'},      {"Equal", '='},     {"BracketLeft", '['}, {"BracketRight", ']'},
    {"Backslash", '\\'}, {"Semicolon", ';'}, {"Quote", '\''},      {"Backquote", '`'},
    {"Comma", ','},      {"Period", '.'},    {"Slash", '/'},       {"IntlBackslash", '<'},
};

// Indexed by button number, so the order must follow PadButton: "a" is PadA at 0, "dpright" is
// PadDpadRight at 14, and the last six fill 15 to 20, which have no enumerators.
const char* const PadNames[PadButtonCount] = {"a",
                                              "b",
                                              "x",
                                              "y",
                                              "back",
                                              "guide",
                                              "start",
                                              "leftstick",
                                              "rightstick",
                                              "leftshoulder",
                                              "rightshoulder",
                                              "dpup",
                                              "dpdown",
                                              "dpleft",
                                              "dpright",
                                              "misc1",
                                              "paddle1",
                                              "paddle2",
                                              "paddle3",
                                              "paddle4",
                                              "touchpad"};
// Runs parallel to PadNames, in the same order. These are for showing only; PadButtonFromName does
// not read them back.
const char* const PadLabels[PadButtonCount] = {
    "A",         "B",    "X",        "Y",        "Back",     "Guide",    "Start",
    "LS",        "RS",   "LB",       "RB",       "pad up",   "pad down", "pad left",
    "pad right", "Misc", "Paddle 1", "Paddle 2", "Paddle 3", "Paddle 4", "Touchpad"};
// The Gamepad API's standard mapping, index by index.
const int32_t StandardButtons[] = {
    PadA,       PadB,        PadX,        PadY,         PadLeftShoulder, PadRightShoulder,
    PadInvalid, PadInvalid,  PadBack,     PadStart,     PadLeftStick,    PadRightStick,
    PadDpadUp,  PadDpadDown, PadDpadLeft, PadDpadRight, PadGuide};

// Folds ASCII letters only, independent of the locale; bytes of longer UTF-8 characters pass
// unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The loop ends at the first difference or at the end of the shorter text.
bool SameIgnoringCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (Lower(*a) != Lower(*b)) {
            return false;
        }
    }
    // Equal only if both texts ended together: "Left" against "Left Ctrl" stops at a terminator
    // and a space, so it is no match.
    return *a == *b;
}

// One UTF-8 character's code point, or -1 when `text` is not exactly one.
int32_t SingleCharacter(const char* text) {
    // The text must not be empty: a terminator as first byte would count as a one-byte character,
    // and the check at the end would then read past it. KeyFromName rules this out beforehand.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    int length = 0;
    int32_t code = 0;
    if (bytes[0] < 0x80) {
        length = 1;
        code = bytes[0];
    } else if ((bytes[0] & 0xE0) == 0xC0) {
        length = 2;
        code = bytes[0] & 0x1F;
    } else if ((bytes[0] & 0xF0) == 0xE0) {
        length = 3;
        code = bytes[0] & 0x0F;
    } else if ((bytes[0] & 0xF8) == 0xF0) {
        length = 4;
        code = bytes[0] & 0x07;
    } else {
        return -1;
    }
    for (int i = 1; i < length; ++i) {
        // A terminator is no continuation byte either, so a character cut short returns here
        // before anything beyond the text is read.
        if ((bytes[i] & 0xC0) != 0x80) {
            return -1;
        }
        code = (code << 6) | (bytes[i] & 0x3F);
    }
    // Only the one shortest form of a real code point: another spelling would
    // be written back as a different name.
    static const int32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    // Least is indexed by length. The bytes C1 81 would decode to 0x41, 'A', but two bytes need at
    // least 0x80, so they are refused. Surrogates, D800 to DFFF, are not characters by themselves.
    const bool real = code >= Least[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    return bytes[length] == '\0' && real ? code : -1;
}

// The reverse of SingleCharacter, for a code the caller has already checked to be a real code
// point. It writes at most four bytes and a terminator, well within the buffer. For example, 0xE9
// becomes C3 A9.
void Utf8(int32_t code, char (&out)[KeyNameBytes]) {
    int n = 0;
    if (code < 0x80) {
        out[n++] = static_cast<char>(code);
    } else if (code < 0x800) {
        out[n++] = static_cast<char>(0xC0 | (code >> 6));
        out[n++] = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out[n++] = static_cast<char>(0xE0 | (code >> 12));
        out[n++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[n++] = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out[n++] = static_cast<char>(0xF0 | (code >> 18));
        out[n++] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out[n++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[n++] = static_cast<char>(0x80 | (code & 0x3F));
    }
    out[n] = '\0';
}

}  // namespace

// The table goes first, so Space and Delete get their words; the character range below leaves both
// out.
bool KeyName(int32_t code, char (&out)[KeyNameBytes]) {
    for (const NamedKey& key : NamedKeys) {
        if (key.code == code) {
            std::snprintf(out, sizeof out, "%s", key.name);
            return true;
        }
    }
    // A character's key is its character, a letter in upper case.
    if (code > ' ' && code < ScancodeKeyBit && code != 127 && (code < 0xD800 || code > 0xDFFF) &&
        code <= 0x10FFFF) {
        // Only a to z are raised, and KeyFromName lowers just the same range, so 'z' is written
        // "Z" and read back as 'z'. Other characters are written as they are.
        Utf8(code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code, out);
        return true;
    }
    // On failure the buffer still holds a valid, empty text.
    out[0] = '\0';
    return false;
}

int32_t KeyFromName(const char* name) {
    if (name == nullptr || name[0] == '\0') {
        return KeyUnknown;
    }
    const int32_t character = SingleCharacter(name);
    // A result of -1, for a text that is not one character, fails this test too and goes on to the
    // worded names. A bare space is not taken as a key; its name is "Space".
    if (character > ' ' && character != 127) {
        return character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character;
    }
    for (const NamedKey& key : NamedKeys) {
        if (SameIgnoringCase(key.name, name)) {
            return key.code;
        }
    }
    // Last, so that a worded name wins over a browser code. This step is case sensitive: "KeyZ" is
    // found, "keyz" is not.
    return KeyFromPageCode(name);
}

int32_t KeyFromPageCode(const char* code) {
    if (code == nullptr) {
        return KeyUnknown;
    }
    const size_t length = std::strlen(code);
    // "KeyZ" gives 'z', the lower-case code that key events carry. The length is checked first, so
    // a longer code with the same start does not match.
    if (length == 4 && std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z') {
        return code[3] - 'A' + 'a';
    }
    if (length == 6 && std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9') {
        // "Digit7" gives the character '7', while "Numpad7" comes from NamedKeys as a scancode
        // key: the two stay separate bindings.
        return code[5];
    }
    for (const CharacterKey& key : CharacterKeys) {
        if (std::strcmp(key.pageCode, code) == 0) {
            return key.character;
        }
    }
    for (const NamedKey& key : NamedKeys) {
        if (key.pageCode != nullptr && std::strcmp(key.pageCode, code) == 0) {
            return key.code;
        }
    }
    return KeyUnknown;
}

const char* PadButtonName(int32_t button) {
    return button >= 0 && button < PadButtonCount ? PadNames[button] : nullptr;
}

// Names are tried before numbers; no name in PadNames is a number, so the two cannot clash.
int32_t PadButtonFromName(const char* name) {
    if (name == nullptr) {
        return PadInvalid;
    }
    for (int button = 0; button < PadButtonCount; ++button) {
        if (SameIgnoringCase(PadNames[button], name)) {
            return button;
        }
    }
    // The page's numbers, one or two digits.
    const size_t length = std::strlen(name);
    // With at most two digits atoi cannot overflow, and no sign or stray letter reaches it. "9" is
    // read as the browser's index and gives PadStart, not SDL's button 9; "17" is past the table
    // and gives PadInvalid.
    if (length >= 1 && length <= 2 && name[0] >= '0' && name[0] <= '9' &&
        (length == 1 || (name[1] >= '0' && name[1] <= '9'))) {
        return PadButtonFromStandardIndex(std::atoi(name));
    }
    return PadInvalid;
}

// Indexes 6 and 7, the triggers, give PadInvalid from the table itself, the same answer as an
// index outside it.
int32_t PadButtonFromStandardIndex(int index) {
    constexpr int count = static_cast<int>(sizeof StandardButtons / sizeof StandardButtons[0]);
    return index >= 0 && index < count ? StandardButtons[index] : PadInvalid;
}

// Unlike PadButtonName it does not return null, so the result can be drawn without a check.
const char* PadButtonLabel(int32_t button) {
    return button >= 0 && button < PadButtonCount ? PadLabels[button] : "?";
}
