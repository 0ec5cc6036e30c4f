// Keys and pad buttons by name, with no window library to ask: key codes are
// SDL_Keycode values (a printable key is its character, lower case; any other
// key is its SDL scancode with bit 30 set) and pad buttons SDL's game
// controller button numbers, so that the desktop passes its events through
// as they come and the page maps the browser's codes onto the same numbers.
// The names are SDL's, as the settings file writes them.
#pragma once

#include <cstdint>

// The key codes the front end itself looks for.
constexpr int32_t ScancodeKeyBit = 1 << 30;
constexpr int32_t KeyReturn = '\r';
constexpr int32_t KeyEscape = 27;
constexpr int32_t KeySpace = ' ';
constexpr int32_t KeyF11 = 68 | ScancodeKeyBit;
constexpr int32_t KeyRight = 79 | ScancodeKeyBit;
constexpr int32_t KeyLeft = 80 | ScancodeKeyBit;
constexpr int32_t KeyDown = 81 | ScancodeKeyBit;
constexpr int32_t KeyUp = 82 | ScancodeKeyBit;
constexpr int32_t KeyKeypadEnter = 88 | ScancodeKeyBit;
constexpr int32_t KeyKeypad2 = 90 | ScancodeKeyBit;
constexpr int32_t KeyKeypad4 = 92 | ScancodeKeyBit;
constexpr int32_t KeyKeypad6 = 94 | ScancodeKeyBit;
constexpr int32_t KeyKeypad8 = 96 | ScancodeKeyBit;
constexpr int32_t KeyUnknown = 0;

enum PadButton {
    PadA,
    PadB,
    PadX,
    PadY,
    PadBack,
    PadGuide,
    PadStart,
    PadLeftStick,
    PadRightStick,
    PadLeftShoulder,
    PadRightShoulder,
    PadDpadUp,
    PadDpadDown,
    PadDpadLeft,
    PadDpadRight,
    PadButtonCount = 21,  // with misc, four paddles and the touchpad
    PadInvalid = -1
};

// SDL's name of the key ("Left", "Keypad 4", "Z"), written into `out` (at
// least 16 bytes); false for a key without one here.
constexpr int KeyNameBytes = 16;
bool KeyName(int32_t code, char (&out)[KeyNameBytes]);
// The key of SDL's name, any case; a single character stands for its key.
// Also the page's names (KeyboardEvent.code: "KeyZ", "ArrowLeft"). KeyUnknown
// when none.
int32_t KeyFromName(const char* name);
// The key at a KeyboardEvent.code, KeyUnknown when none.
int32_t KeyFromPageCode(const char* code);

// SDL's name ("a", "start", "dpup"), null for none.
const char* PadButtonName(int32_t button);
// Any case; also the page's standard-mapping numbers ("0" .. "16").
// PadInvalid when none.
int32_t PadButtonFromName(const char* name);
// The button at a standard-mapping index of the browser's Gamepad API,
// PadInvalid where the desktop has no button (the triggers).
int32_t PadButtonFromStandardIndex(int index);
// The short label the menu shows ("A", "Start", "pad up").
const char* PadButtonLabel(int32_t button);
