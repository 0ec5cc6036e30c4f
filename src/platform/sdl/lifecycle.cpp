// Start and end of the window backend.
#include <cstdio>
#include <cstring>

#include "platform.h"
#include "platform/frame/frame_calls.h"
#include "platform/sdl/backend.h"
#include "platform/text/text_render.h"

namespace {

// Without a display SDL may quietly pick a driver that shows nothing; unless
// the user asked for it, that is no window at all.
bool InvisibleDriverChosen() {
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (requested != nullptr && requested[0] != '\0') {
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr &&
           (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

int InitPlatform() {
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    const int saved = SilenceStderr();
    const int started = SDL_Init(SDL_INIT_VIDEO);
    RestoreStderr(saved);
    if (started != 0) {
        std::fprintf(stderr, "pyroskip: cannot open a window: %s\n", SDL_GetError());
        return -1;
    }
    if (InvisibleDriverChosen()) {
        std::fprintf(stderr, "pyroskip: cannot open a window: no display (SDL chose \"%s\")\n",
                     SDL_GetCurrentVideoDriver());
        SDL_Quit();
        return -1;
    }
    ResetEventPump();
    if (!OpenWindow()) {
        SDL_Quit();
        return -1;
    }
    ForgetFrame();
    OpenPads();
    OpenAudio();
    SeedRandom(PlatformStartSeed());
    ReanchorFramePacer();
    return 0;
}

// The window goes first, so that the player sees the end at once; the sound
// then fades out rather than stop with a click.
void ShutdownPlatform() {
    CloseWindow();
    CloseAudio();
    CloseFonts();
    ForgetFrame();
    ClosePads();
    SDL_Quit();
}
