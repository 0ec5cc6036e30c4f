// Shows a white window for a while and takes it away again, as another
// program would. `over` lays it over a region of the screen past the window
// manager, as a window dragged across the game; `beside` opens an ordinary
// window, which the window manager places and gives the focus, sending the
// game to the background.
// Usage: window-cover over|beside X Y WIDTH HEIGHT MILLISECONDS
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const bool over = argc == 7 && std::strcmp(argv[1], "over") == 0;
    if (argc != 7 || (!over && std::strcmp(argv[1], "beside") != 0)) {
        std::fprintf(stderr, "usage: window-cover over|beside X Y WIDTH HEIGHT MILLISECONDS\n");
        return 2;
    }
    int numbers[5];
    for (int i = 0; i < 5; ++i) {
        char* end = nullptr;
        numbers[i] = static_cast<int>(std::strtol(argv[i + 2], &end, 10));
        if (end == argv[i + 2] || *end != '\0' || (i >= 2 && numbers[i] <= 0)) {
            std::fprintf(stderr, "window-cover: not a usable number: %s\n", argv[i + 2]);
            return 2;
        }
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "window-cover: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes = {};
    attributes.override_redirect = over ? True : False;
    attributes.background_pixel = WhitePixel(display, screen);
    const Window cover = XCreateWindow(
        display, RootWindow(display, screen), numbers[0], numbers[1],
        static_cast<unsigned>(numbers[2]), static_cast<unsigned>(numbers[3]), 0, CopyFromParent,
        InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XStoreName(display, cover, "cover");
    XMapRaised(display, cover);
    XSync(display, False);
    usleep(static_cast<useconds_t>(numbers[4]) * 1000);
    XDestroyWindow(display, cover);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
