// The game's window, 800 x 600 unless asked otherwise and resizable: the
// framebuffer goes up to one streaming texture (with SDL's own renderer the
// frames are drawn straight into it) and is presented once per frame, and
// shown again from that texture whenever the window needs it while the game
// stands still.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "front/front.h"
#include "platform.h"
#include "platform/frame/frame_calls.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/picture_fit.h"

namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
int startScale = 1;
bool startFullscreen = false;
bool framePresented = false;
bool presentWanted = false;
// The framebuffer's generation when it was last uploaded: a frame that drew
// nothing new leaves it as it was.
uint64_t shownGeneration = 0;
// The frames are drawn straight into the texture, which needs no upload.
bool drawnInTexture = false;

constexpr PacerClock FrameClock = {MonotonicNs, SleepUntilNs};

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

bool SoftwareRendererAsked() {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return asked != nullptr && SDL_strcasecmp(asked, "software") == 0;
}

// Where OpenGL would run on the processor anyway, SDL's own renderer costs
// least for the same pixels: it copies the picture into the window's image
// in memory, which the X server shows, instead of composing it through
// llvmpipe. SDL would still make that image a texture of a hidden OpenGL
// renderer unless told not to.
SDL_Renderer* CreateSoftwareRenderer() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// SDL's offscreen driver shows nothing: OpenGL there (through EGL, most
// often Mesa's llvmpipe) would only cost its start, some 80 ms, more on a
// machine whose shader cache is still empty.
bool NothingShown() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "offscreen") == 0;
}

SDL_Renderer* CreateRenderer() {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool driverAsked = asked != nullptr && asked[0] != '\0';
    if (SoftwareRendererAsked() || (!driverAsked && (NothingShown() || OnlySoftwareGl(window)))) {
        SDL_Renderer* software = CreateSoftwareRenderer();
        if (software != nullptr) {
            return software;
        }
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (VsyncWanted()) {
        flags |= SDL_RENDERER_PRESENTVSYNC;
    }
    SDL_Renderer* created = SDL_CreateRenderer(window, -1, flags);
    if (created == nullptr) {
        created = CreateSoftwareRenderer();
    }
    return created;
}

// SDL's own renderer keeps a streaming texture's pixels in one block of
// plain memory, the one SDL_LockTexture hands out and the renderer copies
// the picture from: with the framebuffer's layout there, the frames are drawn
// straight into it, and a copy of the whole picture a frame is saved.
void DrawInTexture() {
    SDL_RendererInfo info;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0 ||
        SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        return;
    }
    SDL_UnlockTexture(texture);
    const bool fits = pitch == ScreenWidth * static_cast<int>(sizeof(uint32_t)) &&
                      reinterpret_cast<uintptr_t>(pixels) % alignof(Framebuffer) == 0;
    if (fits) {
        DrawFramesInto(static_cast<Framebuffer*>(pixels));
        drawnInTexture = true;
    }
}

void UploadFramebuffer() {
    if (drawnInTexture) {
        return;
    }
    SDL_UpdateTexture(texture, nullptr, FramebufferPixels(),
                      ScreenWidth * static_cast<int>(sizeof(uint32_t)));
}

// The asked scale, or less where the screen is smaller (one line says so):
// a window larger than the screen would be cut off at both ends.
StartSize ChooseStartSize() {
    SDL_Rect usable = {0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        usable = {0, 0, 0, 0};
    }
    const StartSize size = FitStartSize(startScale, usable.w, usable.h);
    if (size.scale == 0) {
        std::fprintf(stderr,
                     "pyroskip: the screen's usable %d x %d is smaller than the game's 800 x 600; "
                     "opening at %d x %d\n",
                     usable.w, usable.h, size.width, size.height);
    } else if (size.scale != startScale) {
        std::fprintf(stderr,
                     "pyroskip: --scale %d does not fit the screen's usable %d x %d; opening at "
                     "--scale %d\n",
                     startScale, usable.w, usable.h, size.scale);
    }
    return size;
}

}  // namespace

void SetWindowStart(int scale, bool fullscreen) {
    if (scale > 0) {
        startScale = scale;
    }
    startFullscreen = startFullscreen || fullscreen;
}

bool OpenWindow() {
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    if (startFullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    framePresented = false;
    const StartSize size = ChooseStartSize();
    window = SDL_CreateWindow("Pyroskip", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              size.width, size.height, flags);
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
    DrawInTexture();
    SDL_SetWindowMinimumSize(window, ScreenWidth / 4, ScreenHeight / 4);
    // Ask a window manager to hand the new window the focus, as a game's
    // window has when it starts.
    SDL_RaiseWindow(window);
    return true;
}

// Everything but the present itself is done before the deadline, so that the
// picture goes out on time; then the next frame's work starts as late as it
// can to still be ready for its own deadline. A frame whose calls drew the
// picture already shown is neither uploaded nor presented again (the title,
// the result screens): the frames keep their pace, and the window keeps its
// picture, with no spin before a present that does not happen.
void Present() {
    FramebufferPixels();
    const bool changed = !framePresented || presentWanted || OverlayChanged() ||
                         FrameGeneration() != shownGeneration;
    if (changed) {
        shownGeneration = FrameGeneration();
        UploadFramebuffer();
        framePresented = true;
        presentWanted = false;
        ShowPicture(renderer, texture);
    }
    // Only a present needs its deadline to the microsecond.
    if (changed) {
        WaitForDeadline(&framePacer, FrameClock);
        SDL_RenderPresent(renderer);
    } else {
        SleepToDeadline(&framePacer, FrameClock);
    }
    WaitForWorkStart(&framePacer, FrameClock);
}

void PresentNextFrame() {
    presentWanted = true;
}

void RepaintWindow() {
    if (renderer == nullptr) {
        return;
    }
    // The first start's screen covers the whole picture before any frame.
    if (framePresented || frontEnd.firstStart) {
        ShowPicture(renderer, texture);
    } else {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    SDL_RenderPresent(renderer);
}

// Desktop fullscreen on the display the window is on: no change of mode.
void SetFullscreen(bool on) {
    if (window != nullptr) {
        SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
}

bool WindowFullscreen(bool unopened) {
    return window != nullptr ? (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0 : unopened;
}

void CloseWindow() {
    CloseView();
    // The picture held goes back with the frames' drawing.
    DrawFramesInto(nullptr);
    drawnInTexture = false;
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
