// The front end's overlay after keys pressed in the pause menu, as the
// window would press them: each argument after the output file is SDL's name
// of a key, looked up by SDL itself. The picture is written as 800 x 600
// R, G, B, A bytes, for the page's module to draw the same from the same
// presses (web/overlay_test.mjs).
#include <SDL.h>

#include <cstdio>
#include <vector>

#include "front/front.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT [KEY-NAME ...]\n", argv[0]);
        return 2;
    }
    ResetFront(&frontEnd);
    LoadFrontSettings(&frontEnd, nullptr);
    FrontTick(&frontEnd, 1000);
    for (int i = 2; i < argc; ++i) {
        const SDL_Keycode key = SDL_GetKeyFromName(argv[i]);
        if (key == SDLK_UNKNOWN) {
            std::fprintf(stderr, "%s: no key is named '%s'\n", argv[0], argv[i]);
            return 2;
        }
        FrontKeyDown(&frontEnd, key, false, false);
    }
    static Framebuffer picture;
    std::vector<unsigned char> bytes(sizeof picture.pixels, 0);
    if (FrontOverlayShown(frontEnd)) {
        DrawFrontOverlay(frontEnd, &picture);
        for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) {
            const uint32_t p = picture.pixels[i];
            bytes[i * 4] = static_cast<unsigned char>(p >> 16);
            bytes[i * 4 + 1] = static_cast<unsigned char>(p >> 8);
            bytes[i * 4 + 2] = static_cast<unsigned char>(p);
            bytes[i * 4 + 3] = static_cast<unsigned char>(p >> 24);
        }
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
        std::fclose(out) != 0) {
        std::fprintf(stderr, "%s: %s cannot be written\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
