/*
 * Builds the pause menu's rows once and applies commands to a small Menu record and the caller's
 * settings. The row number in Menu leads to an entry whose kind decides what a command does:
 * change a setting, choose a column, start waiting for a key, or return an outcome for the caller
 * to carry out. Waiting is a mode: Take on an action's row begins it, and CaptureBinding with a
 * usable key or MenuBack ends it. In between the other commands are ignored, so the chosen row and
 * column hold still.
 */
#include "front/menu.h"

#include <cstring>

#include "front/key_names.h"
#include "front/vital_keys.h"

namespace {

// The order of the calls is the order on screen. Fields a row's kind does not use hold fillers,
// CommandResume among them, so a reader must test the kind before the field. Settings and actions
// together with the fixed command rows must fit in MaxMenuRows, as add does not check.
MenuRows BuildRows() {
    MenuRows rows = {};
    const auto add = [&rows](MenuRowEntry entry) { rows.rows[rows.count++] = entry; };
    add({RowOfCommand, CommandResume, -1, ActionCount});
    for (int i = 0; i < SettingRowCount; ++i) {
        if (SettingRows[i].label != nullptr) {
            add({RowOfSetting, CommandResume, i, ActionCount});
        }
    }
    add({RowOfCommand, CommandSaveReplay, -1, ActionCount});
    add({RowOfCommand, CommandRecords, -1, ActionCount});
    add({RowOfCommand, CommandDaily, -1, ActionCount});
    for (int action = 0; action < ActionCount; ++action) {
        add({RowOfAction, CommandResume, -1, static_cast<PlayerAction>(action)});
    }
    add({RowOfCommand, CommandDefaultKeys, -1, ActionCount});
    add({RowOfCommand, CommandQuit, -1, ActionCount});
    return rows;
}

// The row must lie within the count; ApplyMenuCommand keeps it there by wrapping.
const MenuRowEntry& Entry(int row) {
    return PauseMenuRows().rows[row];
}

int Clamped(int value, int low, int high) {
    return value < low ? low : value > high ? high : value;
}

// Left and right on a row: -1 or +1.
void Change(Menu* menu, int step, PlayerSettings* settings) {
    const MenuRowEntry& entry = Entry(menu->row);
    if (entry.kind == RowOfAction) {
        menu->column = step < 0 ? ColumnKeys : ColumnPad;
        return;
    }
    if (entry.kind != RowOfSetting) {
        return;
    }
    const SettingRow& row = SettingRows[entry.setting];
    switch (row.kind) {
        case SettingNumber:
            // The table row names the field through a member pointer, so a new number needs no
            // code here. Stepping past an end stops at it: with a high of 10 and a step of 4, 8
            // goes to 10.
            settings->*row.number =
                Clamped(settings->*row.number + step * row.step, row.low, row.high);
            break;
        case SettingSwitch:
            // A switch flips whichever way was pressed, and so does the choice of two languages
            // below.
            settings->*row.flag = !(settings->*row.flag);
            break;
        case SettingChoice:
            settings->*row.choice =
                settings->*row.choice == LanguageEnglish ? LanguageJapanese : LanguageEnglish;
            break;
        default:
            break;
    }
}

MenuOutcome Take(Menu* menu, PlayerSettings* settings) {
    const MenuRowEntry& entry = Entry(menu->row);
    if (entry.kind == RowOfAction) {
        menu->capturing = true;
        return MenuStays;
    }
    if (entry.kind == RowOfSetting) {
        // Take has no direction, so a number stays as it is and changes by left and right only.
        if (SettingRows[entry.setting].kind != SettingNumber) {
            Change(menu, 1, settings);
        }
        return MenuStays;
    }
    switch (entry.command) {
        case CommandResume:
            return MenuResumes;
        case CommandQuit:
            return MenuQuits;
        case CommandSaveReplay:
            return MenuSavesReplay;
        case CommandRecords:
            return MenuShowsRecords;
        case CommandDaily:
            return MenuStartsDaily;
        case CommandDefaultKeys: {
            // Only the keys and pad buttons go back to their defaults; the other settings keep
            // their values.
            const PlayerSettings defaults = DefaultPlayerSettings();
            for (int action = 0; action < ActionCount; ++action) {
                settings->keys[action] = defaults.keys[action];
                settings->pad[action] = defaults.pad[action];
            }
            return MenuStays;
        }
    }
    return MenuStays;
}

}  // namespace

const MenuRows& PauseMenuRows() {
    // Built at the first call and constant afterwards, so row numbers and references into it hold
    // for the whole run.
    static const MenuRows rows = BuildRows();
    return rows;
}

int CommandMenuRow(MenuCommandRow command) {
    const MenuRows& rows = PauseMenuRows();
    for (int i = 0; i < rows.count; ++i) {
        // The kind comes first because setting and action rows also carry CommandResume as a
        // filler.
        if (rows.rows[i].kind == RowOfCommand && rows.rows[i].command == command) {
            return i;
        }
    }
    return -1;
}

int SettingMenuRow(const char* name) {
    const MenuRows& rows = PauseMenuRows();
    for (int i = 0; i < rows.count; ++i) {
        if (rows.rows[i].kind == RowOfSetting &&
            std::strcmp(SettingRows[rows.rows[i].setting].name, name) == 0) {
            return i;
        }
    }
    return -1;
}

int ActionMenuRow(PlayerAction action) {
    const MenuRows& rows = PauseMenuRows();
    for (int i = 0; i < rows.count; ++i) {
        if (rows.rows[i].kind == RowOfAction && rows.rows[i].action == action) {
            return i;
        }
    }
    return -1;
}

Menu OpenedMenu() {
    // Row 0 is resume because BuildRows adds it first.
    return {0, ColumnKeys, false};
}

MenuOutcome ApplyMenuCommand(Menu* menu, MenuCommand command, PlayerSettings* settings) {
    // Back only leaves the waiting here; it takes a second one to resume the game.
    if (menu->capturing) {
        if (command == MenuBack) {
            menu->capturing = false;
        }
        return MenuStays;
    }
    const int count = PauseMenuRows().count;
    switch (command) {
        case MenuUp:
            // Adding the count first keeps the remainder from going negative: with 20 rows, up
            // from 0 gives 19 % 20, the last row.
            menu->row = (menu->row + count - 1) % count;
            return MenuStays;
        case MenuDown:
            menu->row = (menu->row + 1) % count;
            return MenuStays;
        case MenuLeft:
        case MenuRight:
            Change(menu, command == MenuLeft ? -1 : 1, settings);
            return MenuStays;
        case MenuTake:
            return Take(menu, settings);
        case MenuBack:
            return MenuResumes;
    }
    return MenuStays;
}

void CaptureBinding(Menu* menu, bool padButton, int32_t code, PlayerSettings* settings) {
    // The returns here and below leave capturing as it is, so after an unusable press the menu
    // goes on waiting.
    if (!menu->capturing || padButton != (menu->column == ColumnPad)) {
        return;
    }
    if (padButton ? PadButtonName(code) == nullptr : code == KeyEscape) {
        return;
    }
    char name[KeyNameBytes];
    if (!padButton && !KeyName(code, name)) {
        return;
    }
    // The row is an action's: only Take on such a row sets capturing, and the row cannot move
    // until it is cleared.
    const PlayerAction action = Entry(menu->row).action;
    Bindings(&table)[ActionCount] = padButton ? settings->pad : settings->keys;
    // Copied before BindAlone overwrites the entry. If jump's only key is Space and Space is bound
    // to an action that had Z, jump gets Z from this copy.
    const Bindings before = table[action];
    BindAlone(table, action, code);
    // Pause or jump that lost its only key takes the ones the action had.
    if (!padButton) {
        for (PlayerAction vital : {ActionPause, ActionJump}) {
            // The action being bound is skipped, since it has just received its key.
            if (vital != action && !HasOwnKey(table, vital)) {
                table[vital] = before;
            }
        }
        KeepVitalKeys(table);
    }
    menu->capturing = false;
}
