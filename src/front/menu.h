// The pause menu's rows and what each command does to them and to the
// settings: plain data and functions. Its setting rows come from the table
// of settings (settings.h): a row of the table with a label is a row here.
#pragma once

#include <cstdint>

#include "front/settings.h"

enum MenuCommandRow {
    CommandResume,
    CommandSaveReplay,
    CommandRecords,
    CommandDaily,
    CommandDefaultKeys,
    CommandQuit
};
enum MenuRowKind { RowOfCommand, RowOfSetting, RowOfAction };
struct MenuRowEntry {
    MenuRowKind kind;
    MenuCommandRow command;  // RowOfCommand
    int setting;             // RowOfSetting: its row in SettingRows
    PlayerAction action;     // RowOfAction
};
// Resume, the table's labelled settings, the replay and the records, one row
// an action (its keys and its pad buttons), the default keys, quit.
constexpr int MaxMenuRows = 32;
struct MenuRows {
    int count;
    MenuRowEntry rows[MaxMenuRows];
};
const MenuRows& PauseMenuRows();
int CommandMenuRow(MenuCommandRow command);
int SettingMenuRow(const char* name);  // -1 when the setting is not in the menu
int ActionMenuRow(PlayerAction action);

// On an action's row: its keys, or its pad buttons.
enum MenuColumn { ColumnKeys = 0, ColumnPad = 1 };

struct Menu {
    int row;
    MenuColumn column;
    // Waiting for the key or button to bind to the chosen action and column.
    bool capturing;
};

enum MenuCommand { MenuUp, MenuDown, MenuLeft, MenuRight, MenuTake, MenuBack };
enum MenuOutcome {
    MenuStays,
    MenuResumes,
    MenuQuits,
    MenuSavesReplay,
    MenuShowsRecords,
    MenuStartsDaily
};

// Opens on "resume".
Menu OpenedMenu();
// Up and down choose a row (round the ends), left and right change its
// value or, on an action's row, choose keys or pad; take toggles, starts a
// rebinding or does what the row says; back resumes (or, while waiting for
// a key, stops waiting). Settings it changes are changed in `settings`.
MenuOutcome ApplyMenuCommand(Menu* menu, MenuCommand command, PlayerSettings* settings);
// While waiting: the key or pad button pressed becomes the action's only
// one, and no other action keeps it; pause or jump that loses its only key
// so takes the keys the action had. A key while waiting for a button, or the
// reverse, does nothing; so does a key without a name (it could not be
// written down), and Escape, which leaves the waiting.
void CaptureBinding(Menu* menu, bool padButton, int32_t code, PlayerSettings* settings);
