// The event pump: close requests, activation and pads coming and going.
#include "platform.h"
#include "platform/sdl/backend.h"

namespace {

bool quitRequested = false;
bool focusLost = false;
bool minimised = false;
bool soundPaused = false;

bool InBackground() {
    return focusLost || minimised;
}

// The game waits in the background until it may go on or must end.
bool Inactive() {
    return InBackground() && !quitRequested;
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
            break;
        default:
            break;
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
                HandleKeyDown(event.key.keysym.scancode);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                HandlePadButtonDown(event.cbutton.which, event.cbutton.button);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                HandlePadAdded(event.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                HandlePadRemoved(event.cdevice.which);
                break;
            default:
                break;
        }
    }
    // Sound stands still with the game while the window is in the background.
    if (InBackground() != soundPaused) {
        soundPaused = InBackground();
        if (soundPaused) {
            PauseAllSound();
        } else {
            ResumeAllSound();
        }
    }
}

}  // namespace

void WaitWhileInactive() {
    if (!Inactive()) {
        return;
    }
    while (Inactive()) {
        SDL_Delay(25);
        PumpEvents();
    }
    ReanchorFramePacer();
}

int HandleMessages() {
    if (!quitRequested) {
        PumpEvents();
        WaitWhileInactive();
    }
    return quitRequested ? -1 : 0;
}
