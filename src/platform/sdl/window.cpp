// The game's window, 800 x 600 unless asked otherwise and resizable: the
// framebuffer goes up to one streaming texture and is presented once per
// frame, and shown again from that texture whenever the window needs it while
// the game stands still.
#include <cstdio>

#include "platform.h"
#include "platform/sdl/backend.h"

namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
int startScale = 1;
bool startFullscreen = false;
bool framePresented = false;

constexpr PacerClock FrameClock = {MonotonicNs, SleepNs};

// Vsync only keeps the picture from tearing; the frame schedule sets the
// pace. On a display slower than 60 Hz waiting for it would slow the game.
bool VsyncWanted() {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) {
        return true;
    }
    return mode.refresh_rate == 0 || mode.refresh_rate >= 59;
}

SDL_Renderer* CreateRenderer() {
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (VsyncWanted()) {
        flags |= SDL_RENDERER_PRESENTVSYNC;
    }
    SDL_Renderer* created = SDL_CreateRenderer(window, -1, flags);
    if (created == nullptr) {
        created = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    return created;
}

void UploadFramebuffer() {
    SDL_UpdateTexture(texture, nullptr, FramebufferPixels(),
                      ScreenWidth * static_cast<int>(sizeof(uint32_t)));
}

}  // namespace

void SetWindowStart(int scale, bool fullscreen) {
    startScale = scale;
    startFullscreen = fullscreen;
}

bool OpenWindow() {
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    if (startFullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    framePresented = false;
    window = SDL_CreateWindow("Pyroskip", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              ScreenWidth * startScale, ScreenHeight * startScale, flags);
    if (window == nullptr) {
        std::fprintf(stderr, "pyroskip: cannot create the window: %s\n", SDL_GetError());
        return false;
    }
    renderer = CreateRenderer();
    if (renderer == nullptr) {
        std::fprintf(stderr, "pyroskip: cannot create a renderer: %s\n", SDL_GetError());
        CloseWindow();
        return false;
    }
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                ScreenWidth, ScreenHeight);
    if (texture == nullptr) {
        std::fprintf(stderr, "pyroskip: cannot create the screen texture: %s\n", SDL_GetError());
        CloseWindow();
        return false;
    }
    SDL_SetWindowMinimumSize(window, ScreenWidth / 4, ScreenHeight / 4);
    // Ask a window manager to hand the new window the focus, as a game's
    // window has when it starts.
    SDL_RaiseWindow(window);
    return true;
}

// Everything but the present itself is done before the deadline, so that the
// picture goes out on time; then the next frame's work starts as late as it
// can to still be ready for its own deadline.
void Present() {
    UploadFramebuffer();
    framePresented = true;
    ShowPicture(renderer, texture, GamePaused());
    WaitForDeadline(&framePacer, FrameClock);
    SDL_RenderPresent(renderer);
    WaitForWorkStart(&framePacer, FrameClock);
}

void RepaintWindow() {
    if (renderer == nullptr) {
        return;
    }
    if (framePresented) {
        ShowPicture(renderer, texture, GamePaused());
    } else {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    SDL_RenderPresent(renderer);
}

// Desktop fullscreen on the display the window is on: no change of mode.
void ToggleFullscreen() {
    if (window == nullptr) {
        return;
    }
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void CloseWindow() {
    CloseView();
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
}
