// Whether OpenGL in this window would be drawn by the processor (Mesa's
// llvmpipe or softpipe), found without loading it: loading it alone costs
// some 90 MB and a tenth of a second. Mesa draws on a graphics device only
// through the X server's DRI3 or DRI2; NVIDIA's own driver through NV-GLX.
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstring>

#include "platform/sdl/backend.h"

namespace {

const char* const AcceleratingExtensions[] = {"DRI3", "DRI2", "NV-GLX"};

bool SoftwareGlForced() {
    const char* forced = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
    return forced != nullptr && forced[0] != '\0' && std::strcmp(forced, "0") != 0 &&
           SDL_strcasecmp(forced, "false") != 0;
}

}  // namespace

bool OnlySoftwareGl(SDL_Window* window) {
    if (SoftwareGlForced()) {
        return true;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    // SDL has Xlib loaded already; it is asked, not loaded again.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (xlib == nullptr) {
        return false;
    }
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    const auto query = reinterpret_cast<QueryExtension>(dlsym(xlib, "XQueryExtension"));
    bool accelerated = true;
    if (query != nullptr) {
        int opcode = 0;
        int event = 0;
        int error = 0;
        accelerated = false;
        for (const char* extension : AcceleratingExtensions) {
            accelerated = accelerated ||
                          query(info.info.x11.display, extension, &opcode, &event, &error) != 0;
        }
    }
    dlclose(xlib);
    return !accelerated;
#else
    (void)window;
    return false;
#endif
}
