// The player's settings and the one table that names them: each row says
// its name in the `name = value` text, the field it sets, its values, its
// default and how the menu shows it. Reading, writing, the comparison that
// decides whether to write, the menu's rows and the help lines all go by it.
#pragma once

#include <cstdint>
#include <string>

#include "platform.h"

// What the player can bind. The first seven are the game's, the last two
// the front end's own.
enum PlayerAction {
    ActionLeft,
    ActionRight,
    ActionDown,
    ActionUp,
    ActionJump,
    ActionSlow,
    ActionAuto,
    ActionPause,
    ActionMute,
    ActionCount
};
// "left", "right", ... as the text names them.
extern const char* const ActionNames[ActionCount];
// What the menu calls them.
extern const char* const ActionLabels[ActionCount];
// The bit each action sets in the input word (0 for pause and mute).
extern const PadBits ActionBits[ActionCount];

constexpr int MaxBindings = 4;
// Key codes (key_names.h) for keys, pad button numbers for the pad.
struct Bindings {
    int count;
    int32_t codes[MaxBindings];
};

constexpr int MaxVolume = 100;
constexpr int VolumeStep = 10;
constexpr int MaxWindowScale = 8;
// A text setting's room, its ending zero included.
constexpr int SettingTextBytes = 256;
// The sound device's buffer in sample frames at the device's rate: the
// smallest that plays without a gap on a usual machine by default, a larger
// one for a machine that crackles.
constexpr int MinAudioBuffer = 128;
constexpr int MaxAudioBuffer = 4096;

struct PlayerSettings {
    int musicVolume;    // 0..100 %
    int effectsVolume;  // 0..100 %
    bool calm;
    ScreenLanguage language;
    bool fullscreen;
    int scale;        // 1..MaxWindowScale
    int audioBuffer;  // MinAudioBuffer..MaxAudioBuffer sample frames
    Bindings keys[ActionCount];
    Bindings pad[ActionCount];
    bool confirmQuit;              // Escape in play asks first
    char board[SettingTextBytes];  // the board's URL, "" for none
    char name[SettingTextBytes];   // the player's name on the board
};

// ---- The table ------------------------------------------------------------
enum SettingKind {
    SettingNumber,  // a whole number in [low, high], stepped by `step` in the menu
    SettingSwitch,  // on / off
    SettingChoice,  // one of `values` (the text's words), shown as `shown`
    SettingKeys,    // an action's keys
    SettingPad,     // an action's pad buttons
    SettingText     // a line of text: a board's URL, a name
};
constexpr int MaxChoices = 2;
struct SettingRow {
    const char* name;  // "music_volume", "key.jump"
    SettingKind kind;
    int low, high, step;             // numbers
    const char* values[MaxChoices];  // choices, as the text writes them
    const char* shown[MaxChoices];   // choices, as the menu shows them
    const char* label;               // the menu's words; null: not in the menu
    const char* help;                // the --help line's words
    const char* byDefault;           // the default, as the text writes it
    PlayerAction action;             // keys and pad
    // The field: an int, a bool or a ScreenLanguage of PlayerSettings, or
    // (keys, pad) its Bindings.
    int PlayerSettings::*number;
    bool PlayerSettings::*flag;
    ScreenLanguage PlayerSettings::*choice;
    char (PlayerSettings::*text)[SettingTextBytes];
};
extern const SettingRow SettingRows[];
extern const int SettingRowCount;
// The row of `name`, or -1.
int FindSettingRow(const char* name);

// A row's value as the text writes it ("35", "on", "en", "Left, Keypad 4").
std::string SettingValueText(const SettingRow& row, const PlayerSettings& settings);
// Reads a row's value; false (and `settings` unchanged) when it is none.
bool ReadSettingValue(const SettingRow& row, const std::string& text, PlayerSettings* settings);
bool SettingDiffers(const SettingRow& row, const PlayerSettings& a, const PlayerSettings& b);
void CopySetting(const SettingRow& row, const PlayerSettings& from, PlayerSettings* to);

// Every row's default: the game as it always was, full volumes, the game's
// pictures and texts, an 800 x 600 window, arrows (and the keypad's), Z, X,
// A, P and M, the pad's A, B, Y and Start (its left stick always walks).
PlayerSettings DefaultPlayerSettings();

// A text larger than this is not a settings text.
constexpr int MaxSettingsBytes = 64 * 1024;

// What reading a text gave: the settings over `base`, and the lines (1, 2,
// ...) that could not be read, whose settings keep their `base` values.
// Pause and jump keep a key of their own whatever the text binds
// (vital_keys.h).
constexpr int MaxBadLinesNamed = 5;
struct SettingsReading {
    PlayerSettings settings;
    int badLines;
    int firstBadLines[MaxBadLinesNamed];
};
SettingsReading ReadSettingsText(const std::string& text, const PlayerSettings& base);
// "lines 2, 3" or "line 4": the lines a reading could not read.
std::string BadLinesText(const SettingsReading& reading);
// Every setting, one a line, under a comment that names the text's format.
std::string SettingsText(const PlayerSettings& settings);
// The settings' part of --help: one line a row kind.
std::string SettingsHelp();

// True when any setting differs (bindings compared as lists).
bool SettingsDiffer(const PlayerSettings& a, const PlayerSettings& b);
// What differs between `before` and `after` is copied into `into`.
void KeepChanges(const PlayerSettings& before, const PlayerSettings& after, PlayerSettings* into);
bool BindingsDiffer(const Bindings& a, const Bindings& b);
// True when `code` is one of the action's bindings.
bool IsBound(const Bindings& bindings, int32_t code);
// The action has `code` alone; no other action keeps it.
void BindAlone(Bindings (&table)[ActionCount], PlayerAction action, int32_t code);
// The action a key is bound to, or ActionCount.
PlayerAction BoundAction(const Bindings (&table)[ActionCount], int32_t code);
