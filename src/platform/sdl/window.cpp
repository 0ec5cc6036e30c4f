// The 800 x 600 window: the framebuffer goes up to one streaming texture and
// is presented once per frame.
#include <cstdio>

#include "platform.h"
#include "platform/sdl/backend.h"

namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;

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

bool OpenWindow() {
    window = SDL_CreateWindow("Pyroskip", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              ScreenWidth, ScreenHeight, SDL_WINDOW_SHOWN);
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
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    WaitForDeadline(&framePacer, FrameClock);
    SDL_RenderPresent(renderer);
    WaitForWorkStart(&framePacer, FrameClock);
}

void CloseWindow() {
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
