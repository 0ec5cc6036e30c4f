// Draws the game's icon with the game's own rasterizer: the black square on
// the ground under a falling bomb, against the sky. Writes one PNG per size,
// and the Windows icon file that holds the sizes Windows asks for.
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

// The drawn square as PNG bytes; empty when libpng fails.
std::vector<uint8_t> EncodePng(int size) {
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
    png_alloc_size_t bytes = 0;
    std::vector<uint8_t> png;
    if (png_image_write_to_memory(&image, nullptr, &bytes, 0, rgb.data(), size * 3, nullptr)) {
        png.resize(bytes);
        if (!png_image_write_to_memory(&image, png.data(), &bytes, 0, rgb.data(), size * 3,
                                       nullptr)) {
            png.clear();
        }
    }
    png_image_free(&image);
    return png;
}

// `bytes` (at most 4) little-endian bytes of `value`.
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// The drawn square as an icon's bitmap: a header, the pixels bottom row
// first in blue, green, red, alpha, then the all-clear 1-bit mask (every
// pixel is opaque).
std::vector<uint8_t> EncodeIconBitmap(int size) {
    const uint32_t maskRowBytes = static_cast<uint32_t>((size + 31) / 32 * 4);
    std::vector<uint8_t> out;
    PutLe(out, 40, 4);        // header size
    PutLe(out, size, 4);      // width
    PutLe(out, size * 2, 4);  // height of the pixels and the mask together
    PutLe(out, 1, 2);         // planes
    PutLe(out, 32, 2);        // bits per pixel
    PutLe(out, 0, 4);         // uncompressed
    for (int field = 0; field < 5; ++field) {
        PutLe(out, 0, 4);  // image size, resolution across and down, palette: none
    }
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            PutLe(out, 0xFF000000u | canvas.pixels[y * ScreenWidth + x], 4);
        }
    }
    out.resize(out.size() + maskRowBytes * static_cast<uint32_t>(size), 0);
    return out;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// The Windows icon: bitmaps for the small sizes, which every version of
// Windows reads, and PNG for 256 x 256, as Windows keeps its large icons.
std::vector<uint8_t> EncodeWindowsIcon() {
    const int sizes[] = {16, 24, 32, 48, 256};
    constexpr int count = sizeof sizes / sizeof sizes[0];
    std::vector<std::vector<uint8_t>> images;
    for (int size : sizes) {
        DrawIcon(size);
        images.push_back(size == 256 ? EncodePng(size) : EncodeIconBitmap(size));
        if (images.back().empty()) {
            return {};
        }
    }
    std::vector<uint8_t> out;
    PutLe(out, 0, 2);      // reserved
    PutLe(out, 1, 2);      // an icon, not a cursor
    PutLe(out, count, 2);  // images
    uint32_t offset = 6 + 16 * count;
    for (int i = 0; i < count; ++i) {
        PutLe(out, sizes[i] & 0xFF, 1);  // width, 0 standing for 256
        PutLe(out, sizes[i] & 0xFF, 1);  // height
        PutLe(out, 0, 2);                // no palette; reserved
        PutLe(out, 1, 2);                // planes
        PutLe(out, 32, 2);               // bits per pixel
        PutLe(out, static_cast<uint32_t>(images[i].size()), 4);
        PutLe(out, offset, 4);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const std::vector<uint8_t>& image : images) {
        out.insert(out.end(), image.begin(), image.end());
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: make_icon OUTPUT_DIR (writes pyroskip-SIZE.png and pyroskip.ico)\n");
        return 2;
    }
    const std::string dir = argv[1];
    for (int size : {16, 32, 48, 64, 128, 192, 256, 512}) {
        DrawIcon(size);
        const std::string path = dir + "/pyroskip-" + std::to_string(size) + ".png";
        const std::vector<uint8_t> png = EncodePng(size);
        if (png.empty() || !WriteBytes(path, png)) {
            std::fprintf(stderr, "make_icon: %s: cannot write\n", path.c_str());
            return 1;
        }
    }
    const std::string ico = dir + "/pyroskip.ico";
    const std::vector<uint8_t> icon = EncodeWindowsIcon();
    if (icon.empty() || !WriteBytes(ico, icon)) {
        std::fprintf(stderr, "make_icon: %s: cannot write\n", ico.c_str());
        return 1;
    }
    return 0;
}
