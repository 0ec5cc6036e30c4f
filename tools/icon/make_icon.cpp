// Draws the game's icon with the game's own rasterizer: the black square on
// the ground under a falling bomb, against the sky. Writes one PNG per size.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/core/raster.h"

namespace {

Framebuffer canvas;

// The scene is laid out on a 256-unit square and scaled to each size.
void DrawIcon(int size) {
    const auto at = [size](int units) { return units * size / 256; };
    FillRect(canvas, 0, 0, size, size, ColorFromRgb(107, 198, 255));
    FillRect(canvas, 0, at(200), size, size, ColorFromRgb(115, 74, 0));
    FillRect(canvas, at(40), at(120), at(120), at(200), ColorBlack);
    FillCircle(canvas, at(180), at(70), at(56), 0xFFFFFF);
    FillCircle(canvas, at(180), at(70), at(48), ColorBlack);
}

bool WritePng(const std::string& path, int size) {
    std::vector<uint8_t> rgb(static_cast<size_t>(size) * size * 3);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const uint32_t pixel = canvas.pixels[y * ScreenWidth + x];
            uint8_t* out = &rgb[(static_cast<size_t>(y) * size + x) * 3];
            out[0] = static_cast<uint8_t>(pixel >> 16);
            out[1] = static_cast<uint8_t>(pixel >> 8);
            out[2] = static_cast<uint8_t>(pixel);
        }
    }
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGB;
    const int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), size * 3, nullptr);
    png_image_free(&image);
    return ok != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUTPUT_DIR (writes pyroskip-SIZE.png)\n");
        return 2;
    }
    for (int size : {16, 32, 48, 64, 128, 192, 256, 512}) {
        DrawIcon(size);
        const std::string path =
            std::string(argv[1]) + "/pyroskip-" + std::to_string(size) + ".png";
        if (!WritePng(path, size)) {
            std::fprintf(stderr, "make_icon: %s: cannot write\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
