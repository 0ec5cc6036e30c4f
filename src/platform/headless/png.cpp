/*
 * Packs the framebuffer's 32-bit pixels into a static RGB buffer, then has libpng's simplified API
 * encode that into the caller's file, which stays open.
 */
#include "platform/headless/png.h"

#include <png.h>

#include <cstdint>

#include "platform.h"

namespace {

uint8_t rgbRows[ScreenWidth * ScreenHeight * 3];

}  // namespace

bool PngFramesAvailable() {
    return true;
}

bool WriteFramebufferPng(FILE* file) {
    const uint32_t* pixels = FramebufferPixels();
    for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) {
        const uint32_t pixel = pixels[i];
        // The top byte is dropped: 0x00123456 is stored as 0x12, 0x34, 0x56.
        rgbRows[i * 3 + 0] = static_cast<uint8_t>(pixel >> 16);
        rgbRows[i * 3 + 1] = static_cast<uint8_t>(pixel >> 8);
        rgbRows[i * 3 + 2] = static_cast<uint8_t>(pixel);
    }
    // libpng requires the struct zeroed, with its version set, before use.
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = ScreenWidth;
    image.height = ScreenHeight;
    image.format = PNG_FORMAT_RGB;
    const int ok = png_image_write_to_stdio(&image, file, 0, rgbRows, ScreenWidth * 3, nullptr);
    png_image_free(&image);
    return ok != 0;
}
