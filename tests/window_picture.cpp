// Reads the game's window off the X server and answers one question about
// it, fast enough to ask many times a second:
//   same REF.png SCALE X Y   how many window pixels differ from REF drawn
//                            with each pixel a SCALE x SCALE block, its
//                            top-left at (X, Y), black all round it
//   share RRGGBB             the share of pixels of exactly that colour
//   pixel X Y                the colour of one pixel, as RRGGBB
//   size                     WIDTHxHEIGHT
//   sum                      a hash of every pixel, to tell whether anything
//                            moved
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Pixels as 0xRRGGBB, row after row from the top. The lookup does no bounds check, so callers must
// keep x and y inside width and height.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

// Counts the zero bits below a channel mask, so 0x00FF00 gives 8. A zero mask gives 0; without
// that test the loop would never end.
int ShiftOf(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Takes its size from the window itself and opens its own display connection, which it closes on
// every return once opened. The picture is written only after the image has been fetched.
bool Grab(unsigned long window, Picture* picture) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    XWindowAttributes attributes;
    XImage* image = nullptr;
    // A zero status means failure; the image then stays null, so both ways of failing share the
    // exit below.
    if (XGetWindowAttributes(display, window, &attributes) != 0) {
        image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes,
                          ZPixmap);
    }
    if (image == nullptr) {
        XCloseDisplay(display);
        return false;
    }
    picture->width = attributes.width;
    picture->height = attributes.height;
    picture->rgb.resize(static_cast<size_t>(picture->width) * picture->height);
    const int rs = ShiftOf(image->red_mask);
    const int gs = ShiftOf(image->green_mask);
    const int bs = ShiftOf(image->blue_mask);
    for (int y = 0; y < picture->height; ++y) {
        for (int x = 0; x < picture->width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            // The server's pixel layout is known only through its masks. With a green mask of
            // 0x00FF00, pixel 0x6BC6FF masks to 0x00C600 and shifts down to 0xC6.
            const uint32_t r = static_cast<uint32_t>((p & image->red_mask) >> rs) & 0xFF;
            const uint32_t g = static_cast<uint32_t>((p & image->green_mask) >> gs) & 0xFF;
            const uint32_t b = static_cast<uint32_t>((p & image->blue_mask) >> bs) & 0xFF;
            picture->rgb[static_cast<size_t>(y) * picture->width + x] = (r << 16) | (g << 8) | b;
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    return true;
}

bool ReadPng(const char* path, Picture* picture) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path) == 0) {
        return false;
    }
    // Must be set between the two read calls: it decides both the buffer size computed next and
    // the layout libpng converts to, here three bytes per pixel whatever the file stores.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without padding, which is what lets the loop below find
    // pixel i at byte 3 * i.
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) {
        return false;
    }
    picture->width = static_cast<int>(image.width);
    picture->height = static_cast<int>(image.height);
    picture->rgb.resize(static_cast<size_t>(picture->width) * picture->height);
    for (size_t i = 0; i < picture->rgb.size(); ++i) {
        picture->rgb[i] = (static_cast<uint32_t>(bytes[3 * i]) << 16) |
                          (static_cast<uint32_t>(bytes[3 * i + 1]) << 8) | bytes[3 * i + 2];
    }
    return true;
}

// Walks the window's pixels, not the reference's, so any part of the scaled reference that falls
// outside the window is not counted.
long Differing(const Picture& window, const Picture& ref, int scale, int left, int top) {
    long differing = 0;
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            const int rx = x - left;
            const int ry = y - top;
            uint32_t expected = 0;
            // The signs are tested before dividing because integer division rounds toward zero: at
            // scale 2, rx = -1 would give column 0 instead of black. Inside, left = 10 and x = 13
            // give rx = 3, reference column 1.
            if (rx >= 0 && ry >= 0 && rx < ref.width * scale && ry < ref.height * scale) {
                expected = ref.at(rx / scale, ry / scale);
            }
            differing += window.at(x, y) != expected ? 1 : 0;
        }
    }
    return differing;
}

bool Number(const char* text, long* value) {
    char* end = nullptr;
    *value = std::strtol(text, &end, 0);
    // The whole text must be a number: empty text or trailing characters fail. Base 0 also takes
    // 0x for hexadecimal and a leading 0 for octal.
    return end != text && *end == '\0';
}

int Usage() {
    std::fprintf(stderr,
                 "usage: window-picture WINDOW-ID (same REF.png SCALE X Y | share RRGGBB | "
                 "pixel X Y | size | sum)\n");
    return 2;
}

}  // namespace

// Exit status 2 means bad arguments and 1 an unreadable window or reference. The window is grabbed
// before the question is examined, so an unreadable window is reported first.
int main(int argc, char** argv) {
    if (argc < 3) {
        return Usage();
    }
    char* end = nullptr;
    const unsigned long window = std::strtoul(argv[1], &end, 0);
    if (end == argv[1] || *end != '\0' || window == 0) {
        std::fprintf(stderr, "window-picture: not a window id: %s\n", argv[1]);
        return 2;
    }
    const std::string question = argv[2];
    Picture picture;
    if (!Grab(window, &picture)) {
        std::fprintf(stderr, "window-picture: cannot read window %s\n", argv[1]);
        return 1;
    }
    long a = 0;
    long b = 0;
    long c = 0;
    // The argument count is tested before any argument is parsed, and a failed test falls through
    // to the usage message. The scale must be positive because it is a divisor; X and Y may be
    // negative.
    if (question == "same" && argc == 7 && Number(argv[4], &a) && Number(argv[5], &b) &&
        Number(argv[6], &c) && a > 0) {
        Picture ref;
        if (!ReadPng(argv[3], &ref)) {
            std::fprintf(stderr, "window-picture: cannot read %s\n", argv[3]);
            return 1;
        }
        std::printf("%ld\n", Differing(picture, ref, static_cast<int>(a), static_cast<int>(b),
                                       static_cast<int>(c)));
    } else if (question == "share" && argc == 4) {
        const uint32_t colour = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 16));
        long hits = 0;
        for (uint32_t v : picture.rgb) {
            hits += v == colour ? 1 : 0;
        }
        std::printf("%.4f\n", static_cast<double>(hits) / static_cast<double>(picture.rgb.size()));
    } else if (question == "pixel" && argc == 5 && Number(argv[3], &a) && Number(argv[4], &b) &&
               a >= 0 && b >= 0 && a < picture.width && b < picture.height) {
        // The condition above has already kept both coordinates inside the picture. Leading zeros
        // are kept, so green prints as 00FF00.
        std::printf("%06X\n", picture.at(static_cast<int>(a), static_cast<int>(b)));
    } else if (question == "size" && argc == 3) {
        std::printf("%dx%d\n", picture.width, picture.height);
    } else if (question == "sum" && argc == 3) {
        // Each pixel is mixed in by XOR and multiplication, wrapping at 64 bits, so the result
        // depends on the order of the pixels as well as their colours.
        uint64_t h = 1469598103934665603ull;
        for (uint32_t v : picture.rgb) {
            h = (h ^ v) * 1099511628211ull;
        }
        std::printf("%016llx\n", static_cast<unsigned long long>(h));
    } else {
        return Usage();
    }
    return 0;
}
