// The pause menu's state and what each command does to it and to the
// settings: plain data and functions, so that its navigation can be checked
// without a window. The window backend turns keys and pad buttons into
// commands and draws it over the dimmed picture.
#pragma once

#include <cstdint>

#include "platform/sdl/player_settings.h"

enum MenuRow {
    RowResume,
    RowMusic,
    RowEffects,
    RowCalm,
    RowFullscreen,
    RowLanguage,
    RowSaveReplay,
    RowRecords,
    RowFirstAction,  // one row per action, ActionCount of them
    RowDefaultKeys = RowFirstAction + ActionCount,
    RowQuit,
    RowCount
};

constexpr int ActionRow(PlayerAction action) {
    return RowFirstAction + static_cast<int>(action);
}

// On an action's row: its keys, or its pad buttons.
enum MenuColumn { ColumnKeys = 0, ColumnPad = 1 };

struct Menu {
    int row;
    MenuColumn column;
    // Waiting for the key or button to bind to the chosen action and column.
    bool capturing;
};

enum MenuCommand { MenuUp, MenuDown, MenuLeft, MenuRight, MenuTake, MenuBack };
// The last two are the window's replays and records (overlay.h).
enum MenuOutcome { MenuStays, MenuResumes, MenuQuits, MenuSavesReplay, MenuShowsRecords };

// The volumes move in steps of this many percent.
constexpr int VolumeStep = 10;

// Opens on "resume".
Menu OpenedMenu();
// Up and down choose a row (round the ends), left and right change its
// value or, on an action's row, choose keys or pad; take toggles, starts a
// rebinding or does what the row says; back resumes (or, while waiting for
// a key, stops waiting). Settings it changes are changed in `settings`.
MenuOutcome ApplyMenuCommand(Menu* menu, MenuCommand command, PlayerSettings* settings);
// While waiting: the key (an SDL keycode) or pad button (an SDL button
// number) pressed becomes the action's only one, and no other action keeps
// it; pause or jump that loses its only key so takes the keys the action
// had. A key while waiting for a button, or the reverse, does nothing.
void CaptureBinding(Menu* menu, bool padButton, int32_t code, PlayerSettings* settings);
