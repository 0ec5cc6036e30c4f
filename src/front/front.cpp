// The front end's state and what the player's events do to it.
#include "front/front.h"

#include "front/first_start.h"
#include "front/key_names.h"
#include "front/layout.h"
#include "front/records_choice.h"
#include "platform/core/pad_dead_zone.h"

namespace {

FrontState InitialFront() {
    FrontState front{};
    ResetFront(&front);
    return front;
}

void Changed(FrontState* front) {
    ++front->revision;
}

// Settings must already hold the new values. FrontSettings reads calm and language back from these
// switches, so without this step the next call would put the old values over the new ones.
void Apply(FrontState* front) {
    SetCalmPictures(front->settings.calm);
    SetScreenLanguage(front->settings.language);
    front->requests.volumesChanged = true;
    Changed(front);
}

// The menu starts afresh on pausing and on resuming, so no chosen row or capture carries over.
// Resuming also closes records opened from the menu, but leaves those opened with R.
void TogglePause(FrontState* front) {
    front->paused = !front->paused;
    front->menu = OpenedMenu();
    if (!front->paused && front->recordsFromMenu) {
        front->recordsOpen = false;
        front->recordsFromMenu = false;
    }
    front->requests.pauseChanged = true;
    Changed(front);
}

void CloseRecords(FrontState* front) {
    front->recordsOpen = false;
    front->recordsFromMenu = false;
    Changed(front);
}

void DoMenuCommand(FrontState* front, MenuCommand command) {
    // The command works on a copy, so that ChangeFrontSettings can still compare it with the
    // settings in force.
    PlayerSettings settings = FrontSettings(front);
    const MenuOutcome outcome = ApplyMenuCommand(&front->menu, command, &settings);
    // Comes before the outcome is handled, so a changed setting is kept even when the same command
    // ends the pause or quits.
    ChangeFrontSettings(front, settings);
    switch (outcome) {
        case MenuResumes:
            TogglePause(front);
            break;
        case MenuQuits:
            front->requests.quit = true;
            break;
        case MenuSavesReplay:
            front->requests.saveReplay = true;
            break;
        case MenuShowsRecords:
            front->recordsOpen = true;
            front->recordsFromMenu = true;
            break;
        case MenuStartsDaily:
            front->requests.startDaily = true;
            // The pause ends along with the request; otherwise the game would go on standing still
            // under the menu.
            TogglePause(front);
            break;
        case MenuStays:
            break;
    }
    Changed(front);
}

void Capture(FrontState* front, bool padButton, int32_t code) {
    PlayerSettings settings = FrontSettings(front);
    CaptureBinding(&front->menu, padButton, code, &settings);
    ChangeFrontSettings(front, settings);
    Changed(front);
}

// The arrows and the actions' own keys move, Enter, Space and the jump keys
// take, Escape goes back.
bool MenuKey(FrontState* front, int32_t code, bool repeat, bool alt) {
    // While a binding waits for its key, each key ends here, Alt or not. Escape gives up, and
    // repeats are dropped so that the held Enter that began the capture does not become the
    // binding.
    if (front->menu.capturing) {
        if (code == KeyEscape) {
            DoMenuCommand(front, MenuBack);
        } else if (!repeat && code != KeyUnknown) {
            Capture(front, false, code);
        }
        return true;
    }
    // Left to ShellKey, so that Alt+Enter switches fullscreen instead of taking the chosen row.
    if (alt) {
        return false;
    }
    const PlayerAction action = BoundAction(FrontSettings(front).keys, code);
    // The fixed keys are tested beside the bound ones, so the menu can be worked whatever the
    // player has bound. Held keys go on stepping, while repeats of taking and going back are
    // swallowed without effect.
    if (code == KeyUp || action == ActionUp) {
        DoMenuCommand(front, MenuUp);
    } else if (code == KeyDown || action == ActionDown) {
        DoMenuCommand(front, MenuDown);
    } else if (code == KeyLeft || action == ActionLeft) {
        DoMenuCommand(front, MenuLeft);
    } else if (code == KeyRight || action == ActionRight) {
        DoMenuCommand(front, MenuRight);
    } else if (code == KeyReturn || code == KeyKeypadEnter || code == KeySpace ||
               action == ActionJump) {
        if (!repeat) {
            DoMenuCommand(front, MenuTake);
        }
    } else if (code == KeyEscape) {
        if (!repeat) {
            DoMenuCommand(front, MenuBack);
        }
    } else {
        return false;
    }
    return true;
}

void ShowToggleMark(FrontState* front, FrontTextId mark) {
    front->toggleMark = mark;
    // Counts from the time of the last FrontTick, not from a clock read here.
    front->toggleMarkUntil = front->now + MarkMilliseconds;
    Changed(front);
}

void ToggleFullscreen(FrontState* front) {
    PlayerSettings settings = FrontSettings(front);
    settings.fullscreen = !settings.fullscreen;
    ChangeFrontSettings(front, settings);
    ShowToggleMark(front, settings.fullscreen ? TextFullscreenOn : TextFullscreenOff);
}

void ToggleCalm(FrontState* front) {
    PlayerSettings settings = FrontSettings(front);
    settings.calm = !settings.calm;
    ChangeFrontSettings(front, settings);
    ShowToggleMark(front, settings.calm ? TextCalmOn : TextCalmOff);
}

// confirm_quit: Escape in play asks first; Escape again or Enter quits,
// any other key goes on.
bool QuitQuestion(FrontState* front, int32_t code, bool repeat) {
    // Once the question shows, no key gets past it. Repeats are swallowed, or the Escape that
    // opened the question would answer it as well when held.
    if (front->quitAsking) {
        if (repeat) {
            return true;
        }
        if (code == KeyEscape || code == KeyReturn || code == KeyKeypadEnter) {
            // quitAsking stays set, so the game keeps standing still until the quit is carried
            // out.
            front->requests.quit = true;
        } else {
            front->quitAsking = false;
            front->requests.pauseChanged = true;
        }
        Changed(front);
        return true;
    }
    // The question is for running play only. Under the pause or the records Escape has other work,
    // so the key is passed on.
    if (code != KeyEscape || repeat || !front->escapeQuits || !front->settings.confirmQuit ||
        FrontStandingStill(*front)) {
        return false;
    }
    front->quitAsking = true;
    front->requests.pauseChanged = true;
    Changed(front);
    return true;
}

void GoOnPlaying(FrontState* front) {
    // After the player has confirmed, a late click or pad button no longer takes the quit back.
    if (front->quitAsking && !front->requests.quit) {
        front->quitAsking = false;
        front->requests.pauseChanged = true;
        Changed(front);
    }
}

void ToggleMute(FrontState* front) {
    // Mute is no player setting: it bypasses ChangeFrontSettings, so it is not stored, and
    // RestartFront clears it.
    front->muted = !front->muted;
    front->requests.muteToggled = true;
    front->muteMarkUntil = front->now + MarkMilliseconds;
    Changed(front);
}

// Keys of the front end rather than the game; a held key's repeats do
// nothing. C stands for calm pictures unless the player gave it to an
// action; so do R, S and F for the records and replays.
bool ShellKey(FrontState* front, int32_t code, bool repeat, bool alt) {
    if (repeat) {
        return false;
    }
    const PlayerAction action = BoundAction(FrontSettings(front).keys, code);
    // Tested before the bindings, so fullscreen can be reached even when Enter or F11 is bound to
    // an action.
    if (code == KeyF11 || (alt && (code == KeyReturn || code == KeyKeypadEnter))) {
        ToggleFullscreen(front);
    } else if (action == ActionPause) {
        TogglePause(front);
    } else if (action == ActionMute) {
        ToggleMute(front);
    } else if (code == KeyEscape && front->recordsOpen) {
        // Escape closes the records before the test for bound keys below, so it does so even when
        // bound to an action other than pause or mute.
        CloseRecords(front);
    } else if (action != ActionCount) {
        // A key with an action of its own belongs to the game; the letters below count only when
        // unbound.
        return false;
    } else if (code == 'c') {
        ToggleCalm(front);
    } else if (code == 'r') {
        front->recordsOpen = !front->recordsOpen;
        // Records opened with R do not close at any key, as those from the menu do, so the mark of
        // the menu must go.
        front->recordsFromMenu = false;
        Changed(front);
    } else if (code == 's') {
        front->requests.saveReplayKey = true;
    } else if (code == 'd') {
        front->requests.startDailyKey = true;
    } else if (code == 'b' && front->settings.board[0] != '\0' &&
               (front->resultCard.shown || front->recordsOpen)) {
        front->requests.sendToBoard = true;
    } else if (code == 'f' && front->fastForwardKey) {
        front->fastForward = !front->fastForward;
        ShowToggleMark(front, front->fastForward ? TextFastOn : TextFastOff);
    } else {
        return false;
    }
    return true;
}

bool MenuButton(FrontState* front, int32_t button) {
    if (front->menu.capturing) {
        // In the pad column even B is taken as the new binding. In the keys column no button can
        // be bound, so B gives up and the others are swallowed.
        if (front->menu.column == ColumnPad) {
            Capture(front, true, button);
        } else if (button == PadB) {
            DoMenuCommand(front, MenuBack);
        }
        return true;
    }
    switch (button) {
        case PadDpadUp:
            DoMenuCommand(front, MenuUp);
            return true;
        case PadDpadDown:
            DoMenuCommand(front, MenuDown);
            return true;
        case PadDpadLeft:
            DoMenuCommand(front, MenuLeft);
            return true;
        case PadDpadRight:
            DoMenuCommand(front, MenuRight);
            return true;
        case PadA:
            DoMenuCommand(front, MenuTake);
            return true;
        case PadB:
            DoMenuCommand(front, MenuBack);
            return true;
        default:
            return false;
    }
}

int StickDirection(int value) {
    const int magnitude = value < 0 ? -value : value;
    // Compares in whole numbers: with a dead zone of 20 percent, 6553 still counts as the middle
    // (655300 against 655340) and 6554 does not.
    if (magnitude * 100 <= PadDeadZonePercent * 32767) {
        return 0;
    }
    return value < 0 ? -1 : 1;
}

int MenuRowAt(int y) {
    const MenuRows& rows = PauseMenuRows();
    for (int row = 0; row < rows.count; ++row) {
        const int top = MenuRowY(row);
        if (y >= top && y < top + layout::RowHeight) {
            return row;
        }
    }
    // The strip above the action rows belongs to no row, so a click there gives -1 as well.
    return -1;
}

// The prompts name the keys or the pad's buttons, whichever was used last.
void NoteInputFrom(FrontState* front, bool pad) {
    if (front->padLast != pad) {
        front->padLast = pad;
        Changed(front);
    }
}

// Whether a deadline passed between two ticks.
bool Passed(int64_t deadline, int64_t before, int64_t now) {
    // The deadline counts in the tick that reaches it and in no later one: with 1000, the tick
    // from 990 to 1000 passes it, the one from 1000 to 1010 does not.
    return deadline > before && deadline <= now;
}

}  // namespace

int MenuRowY(int row) {
    const int firstAction = ActionMenuRow(static_cast<PlayerAction>(0));
    // Rows from the first action on sit one row and ActionsGap lower. If that were row 5, row 4
    // would lie 4 row heights below FirstRowY and row 5 would lie 6 and the gap below it.
    return row < firstAction
               ? layout::FirstRowY + row * layout::RowHeight
               : layout::FirstRowY + (row + 1) * layout::RowHeight + layout::ActionsGap;
}

FrontState frontEnd = InitialFront();

void ResetFront(FrontState* front) {
    // The counter outlives the reset and moves on, so whoever compares revisions sees a change
    // instead of a number that came up before.
    const uint64_t revision = front->revision;
    *front = FrontState{};
    front->settings = DefaultPlayerSettings();
    front->kept = front->settings;
    front->menu = OpenedMenu();
    front->revision = revision + 1;
}

// Unlike ResetFront, this leaves the settings, the clock, the records' lines and the first-start
// flag alone. Requests not yet taken are dropped with the rest.
void RestartFront(FrontState* front) {
    front->muted = false;
    front->paused = false;
    front->menu = OpenedMenu();
    front->recordsOpen = false;
    front->recordsFromMenu = false;
    front->resultCard.shown = false;
    front->fastForwardKey = false;
    front->fastForward = false;
    front->replayPlays = false;
    front->notice.clear();
    front->noticeUntil = 0;
    front->muteMarkUntil = 0;
    front->toggleMarkUntil = 0;
    front->quitAsking = false;
    front->stickX = 0;
    front->stickY = 0;
    front->onTitle = false;
    front->requests = {};
    Changed(front);
}

SettingsReading LoadFrontSettings(FrontState* front, const char* storedText) {
    const PlayerSettings defaults = DefaultPlayerSettings();
    SettingsReading reading = {defaults, 0, {}};
    // Null stands for no stored text and gives the defaults.
    if (storedText != nullptr) {
        reading = ReadSettingsText(storedText, defaults);
    }
    // From here on each change of settings also asks for a write; the loading itself asks for
    // none.
    front->storesSettings = true;
    front->kept = reading.settings;
    front->settings = reading.settings;
    // Set along with the settings, as FrontSettings copies this field over settings.fullscreen. No
    // fullscreen request is raised here, so the caller has to open the window to match.
    front->fullscreenNow = reading.settings.fullscreen;
    Apply(front);
    return reading;
}

// Calm, language and fullscreen can change outside settings, so they are fetched before each
// reading. Read through this rather than the field when these three matter. The reference points
// into the front state; copy it before changing values.
const PlayerSettings& FrontSettings(FrontState* front) {
    front->settings.calm = CalmPictures();
    front->settings.language = CurrentScreenLanguage();
    front->settings.fullscreen = front->fullscreenNow;
    return front->settings;
}

void ChangeFrontSettings(FrontState* front, const PlayerSettings& changed) {
    // A copy, not a reference: front->settings is overwritten below while the old values are still
    // needed for comparison.
    const PlayerSettings before = FrontSettings(front);
    if (!SettingsDiffer(before, changed)) {
        return;
    }
    // kept is what gets stored and can differ from the settings in force, as when BeginFirstStart
    // preselects a language. So both states are passed on, rather than kept being overwritten with
    // all of changed.
    KeepChanges(before, changed, &front->kept);
    if (changed.fullscreen != before.fullscreen) {
        front->requests.fullscreenChanged = true;
        front->requests.fullscreen = changed.fullscreen;
        // Updated without waiting for the window, or the next FrontSettings would bring back the
        // old value. ReportFullscreen corrects it should the window end up otherwise.
        front->fullscreenNow = changed.fullscreen;
    }
    front->settings = changed;
    Apply(front);
    if (front->storesSettings) {
        front->storedText = SettingsText(front->kept);
        front->requests.storeSettings = true;
    }
}

// Takes over the state the window is in. It raises no request and stores nothing, so a report
// cannot set off another switch.
void ReportFullscreen(FrontState* front, bool on) {
    if (front->fullscreenNow != on) {
        front->fullscreenNow = on;
        Changed(front);
    }
}

void FrontTick(FrontState* front, int64_t nowMilliseconds) {
    const int64_t before = front->now;
    front->now = nowMilliseconds;
    // The revision moves once as a notice or mark runs out, so that it can vanish from the picture
    // without any input.
    if (Passed(front->noticeUntil, before, front->now) ||
        Passed(front->muteMarkUntil, before, front->now) ||
        Passed(front->toggleMarkUntil, before, front->now)) {
        Changed(front);
    }
}

// The earliest deadline still ahead, or 0 when there is none. At 1000, with deadlines 0, 3000 and
// 1500, it is 1500.
int64_t FrontNextChange(const FrontState& front) {
    int64_t next = 0;
    for (const int64_t until : {front.noticeUntil, front.muteMarkUntil, front.toggleMarkUntil}) {
        if (until > front.now && (next == 0 || until < next)) {
            next = until;
        }
    }
    return next;
}

// True when the front end took the key. The layers are asked from the top down: first start, quit
// question, records, pause menu, then the shell keys. Changing the order would let a key act on
// something covered by another screen.
bool FrontKeyDown(FrontState* front, int32_t code, bool repeat, bool alt) {
    NoteInputFrom(front, false);
    if (front->firstStart) {
        // Only the fullscreen keys get through to ShellKey here; pause, mute and the letters must
        // not act under the warning.
        if (code == KeyF11 || (alt && (code == KeyReturn || code == KeyKeypadEnter))) {
            return ShellKey(front, code, repeat, alt);
        }
        FirstStartKey(front, code, repeat);
        return true;
    }
    if (QuitQuestion(front, code, repeat)) {
        return true;
    }
    if (front->recordsOpen && RecordsChoiceKey(front, code, repeat)) {
        return true;
    }
    // The records opened from the menu lie over it: any other key closes them.
    if (front->recordsOpen && front->recordsFromMenu) {
        // A repeat is swallowed without closing, or the held Enter that opened the records would
        // shut them again.
        if (!repeat) {
            CloseRecords(front);
        }
        return true;
    }
    if (front->paused && MenuKey(front, code, repeat, alt)) {
        return true;
    }
    return ShellKey(front, code, repeat, alt);
}

bool FrontPadButton(FrontState* front, int32_t button) {
    NoteInputFrom(front, true);
    if (front->firstStart) {
        FirstStartButton(front, button);
        return true;
    }
    if (front->quitAsking) {
        // No pad button confirms the quit; each one goes back to play and is used up by that.
        GoOnPlaying(front);
        return true;
    }
    if (front->recordsOpen && front->recordsFromMenu) {
        CloseRecords(front);
        return true;
    }
    if (front->paused && MenuButton(front, button)) {
        return true;
    }
    const PlayerSettings& settings = FrontSettings(front);
    // Reached when no layer above took the button, so pause and mute also work while records
    // opened with R are showing.
    if (IsBound(settings.pad[ActionPause], button)) {
        TogglePause(front);
        return true;
    }
    if (IsBound(settings.pad[ActionMute], button)) {
        ToggleMute(front);
        return true;
    }
    return false;
}

// The stick moves the menu one step each time it leaves the middle.
void FrontStick(FrontState* front, int axis, int value) {
    int* last = axis == 0 ? &front->stickX : axis == 1 ? &front->stickY : nullptr;
    if (last == nullptr) {
        return;
    }
    const int direction = StickDirection(value);
    if (direction != 0) {
        NoteInputFrom(front, true);
    }
    // A step needs a new direction other than the middle: holding the stick right gives one step,
    // and swinging straight to the left gives another. The last direction is noted even when
    // nothing moves, so a stick already tilted when the menu opens does not step it.
    if (direction != *last && direction != 0 && front->firstStart) {
        FirstStartStick(front, axis, direction);
    } else if (direction != *last && direction != 0 && front->paused && !front->menu.capturing &&
               !front->recordsFromMenu) {
        if (axis == 0) {
            DoMenuCommand(front, direction < 0 ? MenuLeft : MenuRight);
        } else {
            DoMenuCommand(front, direction < 0 ? MenuUp : MenuDown);
        }
    }
    *last = direction;
}

// A click on a row chooses it, and on the chosen row takes it; on a
// number's value it steps down left of the middle, up right of it. Outside
// the menu it goes back.
void FrontPointer(FrontState* front, int x, int y) {
    using namespace layout;
    if (front->firstStart) {
        FirstStartPointer(front, x, y);
        return;
    }
    if (front->quitAsking) {
        GoOnPlaying(front);
        return;
    }
    // A click the records' choice does not take closes them. One it takes stops at the next test,
    // so it never reaches the menu beneath.
    if (front->recordsOpen && !RecordsChoicePointer(front, x, y)) {
        CloseRecords(front);
        return;
    }
    if (front->recordsOpen || !front->paused || front->menu.capturing) {
        return;
    }
    const int row = MenuRowAt(y);
    // Tested before the row is used, since MenuRowAt looks only at the height: a click beside the
    // panel level with a row must go back, not choose that row.
    if (x < PanelX || x >= PanelX + PanelWidth || y < PanelY || y >= PanelY + PanelHeight) {
        DoMenuCommand(front, MenuBack);
        return;
    }
    if (row < 0) {
        return;
    }
    const MenuRowEntry& entry = PauseMenuRows().rows[row];
    if (entry.kind == RowOfAction) {
        // An action row has two cells, keys and pad, so a click takes it only when both row and
        // column were chosen already. The pad's cell begins 4 pixels left of its text column.
        const MenuColumn column = x >= PadColumnX - 4 ? ColumnPad : ColumnKeys;
        const bool same = front->menu.row == row && front->menu.column == column;
        front->menu.row = row;
        front->menu.column = column;
        if (same) {
            DoMenuCommand(front, MenuTake);
        }
        Changed(front);
        return;
    }
    if (entry.kind == RowOfSetting && SettingRows[entry.setting].kind == SettingNumber &&
        x >= ValueX) {
        // The command acts on the menu's chosen row, so the row is set first; a number therefore
        // steps at the first click.
        front->menu.row = row;
        DoMenuCommand(front, x < ValueX + 44 ? MenuLeft : MenuRight);
        return;
    }
    const bool same = front->menu.row == row;
    front->menu.row = row;
    if (same) {
        DoMenuCommand(front, MenuTake);
    }
    Changed(front);
}

void FrontTogglePause(FrontState* front) {
    TogglePause(front);
}

void SetFrontRecords(FrontState* front, const std::vector<GameRecord>& games,
                     const std::string& replaysFolder) {
    // Replaces all earlier lines. Without a replays folder the hints on saving and playing are
    // left out.
    front->recordsLines = RecordsLines(games);
    front->replaysFolder = replaysFolder;
    if (!replaysFolder.empty()) {
        front->recordsLines.push_back("");
        front->recordsLines.push_back("S saves the last game's replay into");
        front->recordsLines.push_back(replaysFolder);
        front->recordsLines.push_back("pyroskip --replay FILE plays one.");
    }
    Changed(front);
}

void ShowFrontNotice(FrontState* front, const std::string& text) {
    front->notice = text;
    // A new notice replaces the one showing and gets the full time again.
    front->noticeUntil = front->now + NoticeMilliseconds;
    Changed(front);
}

void ShowFrontResult(FrontState* front, const std::vector<GameRecord>& games) {
    front->resultCard = ResultCardOf(games);
    Changed(front);
}

void FollowResultScreen(FrontState* front, bool onResultScreen) {
    // Only ever hides the card, and the revision moves just when it does, so this can be called on
    // every frame.
    if (front->resultCard.shown && !onResultScreen) {
        front->resultCard.shown = false;
        Changed(front);
    }
}

void EnableFastForward(FrontState* front) {
    // Allows the F key without speeding anything up yet. RestartFront takes the permission back.
    front->fastForwardKey = true;
    front->replayPlays = true;
    Changed(front);
}

void FrontReplayOver(FrontState* front) {
    if (front->replayPlays) {
        front->replayPlays = false;
        Changed(front);
    }
}

bool FrontStandingStill(const FrontState& front) {
    // Also tells QuitQuestion whether play is running. A new screen that stops the game has to be
    // added here.
    return front.paused || front.recordsOpen || front.firstStart || front.quitAsking;
}

FrontRequests FrontTakeRequests(FrontState* front) {
    // Copied and then cleared, so each request is handed out once. Requests add up between two
    // calls, but after two fullscreen switches only the last wanted state is left.
    const FrontRequests requests = front->requests;
    front->requests = {};
    return requests;
}
