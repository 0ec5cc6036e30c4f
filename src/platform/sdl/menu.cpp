/*
 * Works the pause menu one command at a time. ApplyMenuCommand moves the row itself, hands left
 * and right to Change and the take command to Take, and returns an outcome for the caller to act
 * on. Taking an action's row only sets `capturing`; from then on every command but back is
 * ignored, until CaptureBinding gets a key or button of the chosen column's kind and clears the
 * flag.
 */
#include "platform/sdl/menu.h"

#include "platform/sdl/vital_keys.h"

namespace {

int Clamped(int value) {
    return value < 0 ? 0 : value > MaxVolume ? MaxVolume : value;
}

// Left and right on a row: -1 or +1.
void Change(Menu* menu, int step, PlayerSettings* settings) {
    switch (menu->row) {
        case RowMusic:
            settings->musicVolume = Clamped(settings->musicVolume + step * VolumeStep);
            break;
        case RowEffects:
            settings->effectsVolume = Clamped(settings->effectsVolume + step * VolumeStep);
            break;
        case RowCalm:
            settings->calm = !settings->calm;
            break;
        case RowFullscreen:
            settings->fullscreen = !settings->fullscreen;
            break;
        case RowLanguage:
            settings->language =
                settings->language == LanguageEnglish ? LanguageJapanese : LanguageEnglish;
            break;
        default:
            // On an action's row left and right pick the column, without wrapping; the remaining
            // rows have nothing to change.
            if (menu->row >= RowFirstAction && menu->row < RowDefaultKeys) {
                menu->column = step < 0 ? ColumnKeys : ColumnPad;
            }
            break;
    }
}

MenuOutcome Take(Menu* menu, PlayerSettings* settings) {
    switch (menu->row) {
        case RowResume:
            return MenuResumes;
        case RowQuit:
            return MenuQuits;
        case RowSaveReplay:
            return MenuSavesReplay;
        case RowRecords:
            return MenuShowsRecords;
        case RowDefaultKeys: {
            const PlayerSettings defaults = DefaultPlayerSettings();
            // Only the bindings go back to their defaults; volumes, calm, fullscreen and language
            // stay as they are.
            for (int action = 0; action < ActionCount; ++action) {
                settings->keys[action] = defaults.keys[action];
                settings->pad[action] = defaults.pad[action];
            }
            return MenuStays;
        }
        case RowMusic:
        case RowEffects:
            return MenuStays;
        default:
            if (menu->row >= RowFirstAction && menu->row < RowDefaultKeys) {
                menu->capturing = true;
            } else {
                // Calm, fullscreen and language get here; they toggle, so the sign of the step
                // makes no difference.
                Change(menu, 1, settings);
            }
            return MenuStays;
    }
}

}  // namespace

Menu OpenedMenu() {
    return {RowResume, ColumnKeys, false};
}

MenuOutcome ApplyMenuCommand(Menu* menu, MenuCommand command, PlayerSettings* settings) {
    if (menu->capturing) {
        if (command == MenuBack) {
            menu->capturing = false;
        }
        return MenuStays;
    }
    switch (command) {
        case MenuUp:
            // RowCount is added first because -1 % RowCount is -1 in C++; this way row 0 goes to
            // RowCount - 1, the last row.
            menu->row = (menu->row + RowCount - 1) % RowCount;
            return MenuStays;
        case MenuDown:
            menu->row = (menu->row + 1) % RowCount;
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
    if (!menu->capturing || padButton != (menu->column == ColumnPad)) {
        return;
    }
    // In range because Take starts capturing on action rows only, and ApplyMenuCommand does not
    // move the row while capturing.
    const PlayerAction action = static_cast<PlayerAction>(menu->row - RowFirstAction);
    Bindings(&table)[ActionCount] = padButton ? settings->pad : settings->keys;
    // A copy, taken before BindAlone rewrites the table: pause or jump may be given these keys
    // below.
    const Bindings before = table[action];
    BindAlone(table, action, code);
    // Pause or jump that lost its only key takes the ones the action had.
    if (!padButton) {
        for (PlayerAction vital : {ActionPause, ActionJump}) {
            if (vital != action && !HasOwnKey(table, vital)) {
                table[vital] = before;
            }
        }
        KeepVitalKeys(table);
    }
    menu->capturing = false;
}
