// The player's settings as the window keeps them in settings.ini: one
// `name = value` a line, comment lines starting with '#'. Keys go by SDL's
// key names (key.jump = J), pad buttons by SDL's game controller button
// names (pad.jump = a); an action takes up to four of each, separated by
// ", ", or none.
#pragma once

#include <cstdint>
#include <string>

#include "platform.h"

// What the player can bind. The first seven are the game's, the last two the
// window's own.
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
// "left", "right", ... as the file names them.
extern const char* const ActionNames[ActionCount];
// The bit each action sets in the input word (0 for pause and mute).
extern const PadBits ActionBits[ActionCount];

constexpr int MaxBindings = 4;
// SDL_Keycode values for keys, SDL_GameControllerButton values for the pad.
struct Bindings {
    int count;
    int32_t codes[MaxBindings];
};

constexpr int MaxVolume = 100;
constexpr int MaxWindowScale = 8;
// The sound device's buffer in sample frames at the device's rate: the
// smallest that plays without a gap on a usual machine by default, a larger
// one for a machine that crackles.
constexpr int MinAudioBuffer = 128;
constexpr int MaxAudioBuffer = 4096;
constexpr int DefaultAudioBuffer = 512;

struct PlayerSettings {
    int musicVolume;    // 0..100 %
    int effectsVolume;  // 0..100 %
    bool calm;
    ScreenLanguage language;
    bool fullscreen;
    int scale;        // 1..MaxWindowScale
    int audioBuffer;  // a power of two, MinAudioBuffer..MaxAudioBuffer
    Bindings keys[ActionCount];
    Bindings pad[ActionCount];
};

// The game as it always was: full volumes, the game's pictures and texts,
// an 800 x 600 window, the smallest sound buffer, arrows (and the keypad's), Z, X, A, P and M, the
// pad's A, B, Y and Start (its left stick always walks).
PlayerSettings DefaultPlayerSettings();

// A file larger than this is not a settings file.
constexpr int MaxSettingsBytes = 64 * 1024;

// What reading a text gave: the settings over `base`, and the lines (1, 2,
// ...) that could not be read, whose settings keep their `base` values.
constexpr int MaxBadLinesNamed = 5;
struct SettingsReading {
    PlayerSettings settings;
    int badLines;
    int firstBadLines[MaxBadLinesNamed];
};
SettingsReading ReadSettingsText(const std::string& text, const PlayerSettings& base);
// Every setting, one a line, under a comment that names the file's format.
std::string SettingsText(const PlayerSettings& settings);

// True when any setting differs (bindings compared as lists).
bool SettingsDiffer(const PlayerSettings& a, const PlayerSettings& b);
bool BindingsDiffer(const Bindings& a, const Bindings& b);
// True when `code` is one of the action's bindings.
bool IsBound(const Bindings& bindings, int32_t code);
// The action has `code` alone; no other action keeps it.
void BindAlone(Bindings (&table)[ActionCount], PlayerAction action, int32_t code);
