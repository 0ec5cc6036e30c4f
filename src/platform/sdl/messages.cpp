// The event pump: close requests, activation, pads coming and going, and
// the keys, buttons and stick moves handed to the front end, which keeps the
// pause, its menu and the window's own keys (mute, calm, fullscreen). The
// program's loop stands still itself while the front end or the background
// asks it to.
#include "front/front.h"
#include "platform.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/dropped_file.h"
#include "platform/sdl/front_link.h"

namespace {

bool quitRequested = false;
bool focusLost = false;
bool minimised = false;
bool soundPaused = false;
bool repaintWanted = false;
bool wasStandingStill = false;
uint64_t seenRevision = 0;
// Standing still, the events are looked at briskly while the player is at
// the menu, and half as often once nothing came for a second: a long pause
// or a window in the background wakes the game half as many times.
constexpr Uint32 BriskPollMilliseconds = 25;
constexpr Uint32 IdlePollMilliseconds = 50;
constexpr Uint32 IdleAfterMilliseconds = 1000;
Uint32 lastEventAt = 0;

bool InBackground() {
    return focusLost || minimised;
}

bool QuitAsked() {
    return quitRequested || FrontAskedToQuit();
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
            repaintWanted = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The window manager may have switched fullscreen itself.
            ReportFullscreen(&frontEnd, WindowFullscreen(frontEnd.fullscreenNow));
            repaintWanted = true;
            break;
        default:
            break;
    }
}

void HandleKey(const SDL_KeyboardEvent& event) {
    // The key that leaves the pause is not the game's.
    const bool still = WindowStandingStill();
    const bool alt = (event.keysym.mod & KMOD_ALT) != 0;
    const bool taken = FrontKeyDown(&frontEnd, event.keysym.sym, event.repeat != 0, alt);
    HandleKeyDown(event.keysym.scancode, still, taken);
}

// True when there was any event.
bool PumpEvents() {
    FrontTick(&frontEnd, SDL_GetTicks());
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
            case SDL_KEYDOWN:
                HandleKey(event.key);
                break;
            case SDL_KEYUP:
                HandleKeyUp(event.key.keysym.scancode);
                break;
            case SDL_CONTROLLERBUTTONDOWN: {
                const bool still = WindowStandingStill();
                if (IsGamePad(event.cbutton.which)) {
                    FrontPadButton(&frontEnd, event.cbutton.button);
                }
                HandlePadButtonDown(event.cbutton.which, event.cbutton.button, still);
                break;
            }
            case SDL_CONTROLLERAXISMOTION:
                if (IsGamePad(event.caxis.which) && event.caxis.axis <= SDL_CONTROLLER_AXIS_LEFTY) {
                    FrontStick(&frontEnd, event.caxis.axis, event.caxis.value);
                }
                break;
            case SDL_MOUSEBUTTONDOWN: {
                int x = -1;
                int y = -1;
                if (event.button.button == SDL_BUTTON_LEFT &&
                    !PictureAt(event.button.x, event.button.y, &x, &y)) {
                    x = -1;
                    y = -1;
                }
                if (event.button.button == SDL_BUTTON_LEFT) {
                    FrontPointer(&frontEnd, x, y);
                }
                break;
            }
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
        ServeFrontRequests();
    }
    // Sound stands still with the game while the window is in the background
    // or paused.
    const bool standing = WindowStandingStill() && !QuitAsked();
    if (standing != soundPaused && !QuitAsked()) {
        soundPaused = standing;
        if (soundPaused) {
            PauseAllSound();
        } else {
            ResumeAllSound();
        }
    }
    if (frontEnd.revision != seenRevision) {
        seenRevision = frontEnd.revision;
        repaintWanted = true;
    }
    // While the game runs the next frame comes soon enough (even one that
    // changed nothing); standing still, the window would keep whatever was
    // over it.
    if (repaintWanted && standing) {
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
    soundPaused = false;
    repaintWanted = false;
    wasStandingStill = false;
    RestartFront(&frontEnd);
    // SDL's clock starts again with each start: a notice shown before the
    // first event would otherwise last as long as the last start did.
    frontEnd.now = SDL_GetTicks();
    ResetFrontLink();
    seenRevision = frontEnd.revision;
    // Nothing else would show the first start's screen before any event.
    repaintWanted = frontEnd.firstStart;
}

bool GamePaused() {
    return frontEnd.paused;
}

bool WindowStandingStill() {
    return InBackground() || FrontStandingStill(frontEnd);
}

int ServeStandstillStep() {
    if (QuitAsked()) {
        return -1;
    }
    if (!WindowStandingStill()) {
        return 0;
    }
    if (!wasStandingStill) {
        wasStandingStill = true;
        lastEventAt = SDL_GetTicks();
    }
    const bool idle = SDL_GetTicks() - lastEventAt >= IdleAfterMilliseconds;
    SDL_Delay(idle ? IdlePollMilliseconds : BriskPollMilliseconds);
    if (PumpEvents()) {
        lastEventAt = SDL_GetTicks();
    }
    if (QuitAsked()) {
        return -1;
    }
    if (!WindowStandingStill()) {
        // What went down meanwhile is not the game's; the next frame is one
        // frame from now.
        wasStandingStill = false;
        SwallowStandstillPresses();
        ReanchorFramePacer();
    }
    return 0;
}

int HandleMessages() {
    BeginSoundDecodes();
    if (!QuitAsked()) {
        PumpEvents();
    }
    return QuitAsked() ? -1 : 0;
}
