// The event pump: close requests, activation, pads coming and going, the
// keys the game itself never sees (pause, mute, calm pictures and
// fullscreen), and the pause menu's keys and buttons while paused.
#include "platform.h"
#include "platform/core/pad_dead_zone.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/dropped_file.h"
#include "platform/sdl/input_mapping.h"
#include "platform/sdl/menu.h"
#include "platform/sdl/overlay.h"

namespace {

bool quitRequested = false;
bool focusLost = false;
bool minimised = false;
bool paused = false;
bool soundPaused = false;
bool repaintWanted = false;
Menu menu = OpenedMenu();
// The stick's direction on each axis (-1, 0, 1), for the menu's steps.
int stickX = 0;
int stickY = 0;
// The mute mark shows this long after M.
constexpr Uint32 MuteMarkMilliseconds = 1500;
// Standing still, the events are looked at briskly while the player is at
// the menu, and half as often once nothing came for a second: a long pause
// or a window in the background wakes the game half as many times.
constexpr Uint32 BriskPollMilliseconds = 25;
constexpr Uint32 IdlePollMilliseconds = 50;
constexpr Uint32 IdleAfterMilliseconds = 1000;
Uint32 muteToggledAt = 0;
bool muteToggled = false;
MuteMarkShown markShown = MuteMarkNone;

bool InBackground() {
    return focusLost || minimised;
}

bool StandingStill() {
    return InBackground() || paused || RecordsViewOpen();
}

// The game waits in the background or in its pause until it may go on or
// must end.
bool Inactive() {
    return StandingStill() && !quitRequested;
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            quitRequested = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focusLost = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focusLost = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            minimised = false;
            repaintWanted = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            repaintWanted = true;
            break;
        default:
            break;
    }
}

void TogglePause() {
    paused = !paused;
    menu = OpenedMenu();
    repaintWanted = true;
}

void ToggleMuteShown() {
    ToggleMute();
    muteToggled = true;
    muteToggledAt = SDL_GetTicks();
}

void DoMenuCommand(MenuCommand command) {
    PlayerSettings settings = CurrentSettings();
    const MenuOutcome outcome = ApplyMenuCommand(&menu, command, &settings);
    ChangeSettings(settings);
    if (outcome == MenuResumes) {
        TogglePause();
    } else if (outcome == MenuQuits) {
        quitRequested = true;
    } else if (outcome == MenuSavesReplay) {
        SaveReplayNow();
    } else if (outcome == MenuShowsRecords) {
        OpenRecordsView();
    }
    repaintWanted = true;
}

void Capture(bool padButton, int32_t code) {
    PlayerSettings settings = CurrentSettings();
    CaptureBinding(&menu, padButton, code, &settings);
    ChangeSettings(settings);
    repaintWanted = true;
}

// A key while the menu is shown; true when the menu took it. The arrows
// and the action's own keys move, Enter, Space and the jump keys take.
bool HandleMenuKey(const SDL_KeyboardEvent& event) {
    const SDL_Keycode key = event.keysym.sym;
    if (menu.capturing) {
        if (key == SDLK_ESCAPE) {
            DoMenuCommand(MenuBack);
        } else if (event.repeat == 0 && key != SDLK_UNKNOWN) {
            Capture(false, key);
        }
        return true;
    }
    if ((event.keysym.mod & KMOD_ALT) != 0) {
        return false;
    }
    const PlayerAction action = KeyAction(CurrentSettings().keys, key);
    if (key == SDLK_UP || action == ActionUp) {
        DoMenuCommand(MenuUp);
    } else if (key == SDLK_DOWN || action == ActionDown) {
        DoMenuCommand(MenuDown);
    } else if (key == SDLK_LEFT || action == ActionLeft) {
        DoMenuCommand(MenuLeft);
    } else if (key == SDLK_RIGHT || action == ActionRight) {
        DoMenuCommand(MenuRight);
    } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE ||
               action == ActionJump) {
        if (event.repeat == 0) {
            DoMenuCommand(MenuTake);
        }
    } else {
        return false;
    }
    return true;
}

// A pad button while the menu is shown; true when the menu took it. The
// pad's arrows move, A takes, B goes on.
bool HandleMenuButton(int button) {
    if (menu.capturing) {
        if (menu.column == ColumnPad) {
            Capture(true, button);
        } else if (button == SDL_CONTROLLER_BUTTON_B) {
            DoMenuCommand(MenuBack);
        }
        return true;
    }
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            DoMenuCommand(MenuUp);
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            DoMenuCommand(MenuDown);
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            DoMenuCommand(MenuLeft);
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            DoMenuCommand(MenuRight);
            return true;
        case SDL_CONTROLLER_BUTTON_A:
            DoMenuCommand(MenuTake);
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            DoMenuCommand(MenuBack);
            return true;
        default:
            return false;
    }
}

int StickDirection(int value) {
    const int magnitude = value < 0 ? -value : value;
    if (magnitude * 100 <= PadDeadZonePercent * 32767) {
        return 0;
    }
    return value < 0 ? -1 : 1;
}

// The stick moves the menu one step each time it leaves the middle.
void HandleStick(const SDL_ControllerAxisEvent& event) {
    int* last = event.axis == SDL_CONTROLLER_AXIS_LEFTX   ? &stickX
                : event.axis == SDL_CONTROLLER_AXIS_LEFTY ? &stickY
                                                          : nullptr;
    if (last == nullptr) {
        return;
    }
    const int direction = StickDirection(event.value);
    if (direction != *last && direction != 0 && paused && !menu.capturing) {
        if (last == &stickX) {
            DoMenuCommand(direction < 0 ? MenuLeft : MenuRight);
        } else {
            DoMenuCommand(direction < 0 ? MenuUp : MenuDown);
        }
    }
    *last = direction;
}

void ToggleFullscreen() {
    PlayerSettings settings = CurrentSettings();
    settings.fullscreen = !settings.fullscreen;
    ChangeSettings(settings);
    repaintWanted = true;
}

void ToggleCalm() {
    PlayerSettings settings = CurrentSettings();
    settings.calm = !settings.calm;
    ChangeSettings(settings);
}

// Keys of the window rather than the game; a held key's repeats do nothing.
// C stands for calm pictures unless the player gave it to an action; so do
// R, S and F for the records and replays.
void HandleShellKey(const SDL_KeyboardEvent& event) {
    if (event.repeat != 0) {
        return;
    }
    const SDL_Keycode key = event.keysym.sym;
    const bool alt = (event.keysym.mod & KMOD_ALT) != 0;
    const PlayerAction action = KeyAction(CurrentSettings().keys, key);
    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
        ToggleFullscreen();
    } else if (action == ActionPause) {
        TogglePause();
    } else if (action == ActionMute) {
        ToggleMuteShown();
    } else if (key == SDLK_c && action == ActionCount) {
        ToggleCalm();
    } else if (key == SDLK_ESCAPE && (paused || RecordsViewOpen())) {
        // Escape ends the game from the pause as well, without a frame more.
        quitRequested = true;
    } else if (action == ActionCount && HandleOverlayKey(key)) {
        repaintWanted = true;
    }
}

void HandleShellButton(int button) {
    const PlayerSettings& settings = CurrentSettings();
    if (IsBound(settings.pad[ActionPause], button)) {
        TogglePause();
    } else if (IsBound(settings.pad[ActionMute], button)) {
        ToggleMuteShown();
    }
}

// True when there was any event.
bool PumpEvents() {
    SDL_Event event;
    bool any = false;
    while (SDL_PollEvent(&event) != 0) {
        any = true;
        switch (event.type) {
            case SDL_QUIT:
                quitRequested = true;
                break;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(event.window);
                break;
            case SDL_KEYDOWN: {
                // The key that leaves the pause is not the game's. The
                // records opened from the menu lie over it: a key closes them.
                const bool still = StandingStill();
                if (paused && RecordsViewOpen()) {
                    if (event.key.repeat == 0) {
                        CloseRecordsView();
                        repaintWanted = true;
                    }
                } else if (!paused || !HandleMenuKey(event.key)) {
                    HandleShellKey(event.key);
                }
                HandleKeyDown(event.key.keysym.scancode, still);
                break;
            }
            case SDL_KEYUP:
                HandleKeyUp(event.key.keysym.scancode);
                break;
            case SDL_CONTROLLERBUTTONDOWN: {
                const bool still = StandingStill();
                if (IsGamePad(event.cbutton.which) &&
                    (!paused || !HandleMenuButton(event.cbutton.button))) {
                    HandleShellButton(event.cbutton.button);
                }
                HandlePadButtonDown(event.cbutton.which, event.cbutton.button, still);
                break;
            }
            case SDL_CONTROLLERAXISMOTION:
                if (IsGamePad(event.caxis.which)) {
                    HandleStick(event.caxis);
                }
                break;
            case SDL_CONTROLLERDEVICEADDED:
                HandlePadAdded(event.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                HandlePadRemoved(event.cdevice.which);
                break;
            case SDL_DROPFILE:
                KeepDroppedFile(event.drop.file);
                SDL_free(event.drop.file);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                repaintWanted = true;
                break;
            default:
                break;
        }
    }
    // Sound stands still with the game while the window is in the background
    // or paused.
    const bool standing = StandingStill() && !quitRequested;
    if (standing != soundPaused && !quitRequested) {
        soundPaused = standing;
        if (soundPaused) {
            PauseAllSound();
        } else {
            ResumeAllSound();
        }
    }
    if (MuteMarkWanted() != markShown) {
        markShown = MuteMarkWanted();
        repaintWanted = true;
    }
    // A notice that came or went while the game stands still.
    repaintWanted = repaintWanted || (Inactive() && OverlayChanged());
    // While the game runs the next frame comes soon enough (even one that
    // changed nothing); standing still, the window would keep whatever was
    // over it.
    if (repaintWanted && Inactive()) {
        RepaintWindow();
    } else if (repaintWanted) {
        PresentNextFrame();
    }
    repaintWanted = false;
    return any;
}

}  // namespace

void ResetEventPump() {
    quitRequested = false;
    focusLost = false;
    minimised = false;
    paused = false;
    soundPaused = false;
    repaintWanted = false;
    menu = OpenedMenu();
    stickX = 0;
    stickY = 0;
    muteToggled = false;
    markShown = MuteMarkNone;
}

bool GamePaused() {
    return paused;
}

const Menu& PauseMenu() {
    return menu;
}

MuteMarkShown MuteMarkWanted() {
    const bool recently = muteToggled && SDL_GetTicks() - muteToggledAt < MuteMarkMilliseconds;
    if (SoundMuted() && (paused || recently)) {
        return MuteMarkMuted;
    }
    return recently ? MuteMarkSoundOn : MuteMarkNone;
}

void WaitWhileInactive() {
    if (!Inactive()) {
        return;
    }
    Uint32 lastEventAt = SDL_GetTicks();
    while (Inactive()) {
        const bool idle = SDL_GetTicks() - lastEventAt >= IdleAfterMilliseconds;
        SDL_Delay(idle ? IdlePollMilliseconds : BriskPollMilliseconds);
        if (PumpEvents()) {
            lastEventAt = SDL_GetTicks();
        }
    }
    SwallowStandstillPresses();
    ReanchorFramePacer();
}

int HandleMessages() {
    if (!quitRequested) {
        PumpEvents();
        WaitWhileInactive();
    }
    return quitRequested ? -1 : 0;
}
