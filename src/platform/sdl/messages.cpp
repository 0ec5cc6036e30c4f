// The event pump: close requests, activation, pads coming and going, and the
// keys the game itself never sees: pause, mute, calm pictures and
// fullscreen.
#include "platform.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/input_mapping.h"
#include "platform/sdl/overlay.h"

namespace {

bool quitRequested = false;
bool focusLost = false;
bool minimised = false;
bool paused = false;
bool soundPaused = false;
bool repaintWanted = false;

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
    repaintWanted = true;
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
        ToggleMute();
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
        ToggleMute();
    }
}

void PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                quitRequested = true;
                break;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(event.window);
                break;
            case SDL_KEYDOWN:
                HandleShellKey(event.key);
                HandleKeyDown(event.key.keysym.scancode, StandingStill());
                break;
            case SDL_KEYUP:
                HandleKeyUp(event.key.keysym.scancode);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                if (IsGamePad(event.cbutton.which)) {
                    HandleShellButton(event.cbutton.button);
                }
                HandlePadButtonDown(event.cbutton.which, event.cbutton.button, StandingStill());
                break;
            case SDL_CONTROLLERDEVICEADDED:
                HandlePadAdded(event.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                HandlePadRemoved(event.cdevice.which);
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
    // While the game runs the next frame comes soon enough (even one that
    // changed nothing); standing still, the window would keep whatever was
    // over it.
    if (repaintWanted && Inactive()) {
        RepaintWindow();
    } else if (repaintWanted) {
        PresentNextFrame();
    }
    repaintWanted = false;
}

}  // namespace

bool GamePaused() {
    return paused;
}

void WaitWhileInactive() {
    if (!Inactive()) {
        return;
    }
    while (Inactive()) {
        SDL_Delay(25);
        PumpEvents();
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
