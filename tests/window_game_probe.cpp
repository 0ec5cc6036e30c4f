// Reads the game's window off the X server and says what it shows, on one
// line of key=value fields:
//   screen  title (no ground, white name at the top), play (ground, and
//           something at the time label's corner), result (ground unshaken,
//           nothing at that corner), other
//   ground  1 when the ground's colour spans row 560
//   shake   the screen's shake offset, read off the ground's edges
//   square  top-left of the one 50 x 50 all-black box, in game coordinates
//           (the shake taken off); none, or many when bombs or a flash touch it
//   name    share of white pixels where the title draws the game's name
//   banner  share of white pixels where a result screen draws its banner
//   lead    the same in the 50 columns left of GAMEOVER, where only
//           GAMECLEAR, starting further left, has white
//   sky     share of sky-coloured pixels in the whole window
//   sum     a hash of every pixel, to tell whether anything moved
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int Width = 800;
constexpr int Height = 600;
constexpr int Side = 50;
constexpr uint32_t Sky = 0x6BC6FF;
constexpr uint32_t Ground = 0x734A00;
constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t Black = 0x000000;

struct Picture {
    std::vector<uint32_t> rgb;
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * Width + x]; }
};

int ShiftOf(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

bool Grab(Display* display, Window window, Picture* picture) {
    XImage* image = XGetImage(display, window, 0, 0, Width, Height, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    const int rs = ShiftOf(image->red_mask);
    const int gs = ShiftOf(image->green_mask);
    const int bs = ShiftOf(image->blue_mask);
    picture->rgb.resize(static_cast<size_t>(Width) * Height);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const uint32_t r = static_cast<uint32_t>((p & image->red_mask) >> rs) & 0xFF;
            const uint32_t g = static_cast<uint32_t>((p & image->green_mask) >> gs) & 0xFF;
            const uint32_t b = static_cast<uint32_t>((p & image->blue_mask) >> bs) & 0xFF;
            picture->rgb[static_cast<size_t>(y) * Width + x] = (r << 16) | (g << 8) | b;
        }
    }
    XDestroyImage(image);
    return true;
}

double Share(const Picture& p, int x1, int y1, int x2, int y2, uint32_t colour) {
    long hits = 0;
    for (int y = y1; y < y2; ++y) {
        for (int x = x1; x < x2; ++x) {
            hits += p.at(x, y) == colour ? 1 : 0;
        }
    }
    return static_cast<double>(hits) / static_cast<double>((x2 - x1) * (y2 - y1));
}

// The sky and the ground are boxes moved by the shake offset; the strip
// they uncover keeps the black of the clear.
bool ReadShake(const Picture& p, int* sx, int* sy) {
    constexpr int Row = 560;
    int left = -1;
    int right = -1;
    for (int x = 0; x < Width; ++x) {
        if (p.at(x, Row) == Ground) {
            left = left < 0 ? x : left;
            right = x;
        }
    }
    if (left < 0 || right - left < Width / 2) {
        return false;
    }
    *sx = left > 0 ? left : right - (Width - 1);
    const int column = (left + right) / 2;
    int top = Row;
    while (top > 0 && p.at(column, top - 1) == Ground) {
        --top;
    }
    *sy = top - 500;
    return true;
}

// All 50 x 50 boxes that are black throughout, counted with a summed-area
// table.
int FindSquare(const Picture& p, int* sqx, int* sqy) {
    std::vector<int> sums(static_cast<size_t>(Width + 1) * (Height + 1), 0);
    auto sum = [&sums](int x, int y) -> int& {
        return sums[static_cast<size_t>(y) * (Width + 1) + x];
    };
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            sum(x + 1, y + 1) =
                (p.at(x, y) == Black ? 1 : 0) + sum(x, y + 1) + sum(x + 1, y) - sum(x, y);
        }
    }
    int found = 0;
    for (int y = 0; y + Side <= Height; ++y) {
        for (int x = 0; x + Side <= Width; ++x) {
            const int black =
                sum(x + Side, y + Side) - sum(x, y + Side) - sum(x + Side, y) + sum(x, y);
            if (black == Side * Side) {
                ++found;
                *sqx = x;
                *sqy = y;
            }
        }
    }
    return found;
}

uint64_t Hash(const Picture& p) {
    uint64_t h = 1469598103934665603ull;
    for (uint32_t v : p.rgb) {
        h = (h ^ v) * 1099511628211ull;
    }
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window-game-probe WINDOW-ID\n");
        return 2;
    }
    char* end = nullptr;
    const unsigned long window = std::strtoul(argv[1], &end, 0);
    if (end == argv[1] || *end != '\0' || window == 0) {
        std::fprintf(stderr, "window-game-probe: not a window id: %s\n", argv[1]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "window-game-probe: cannot open the display\n");
        return 1;
    }
    Picture picture;
    const bool grabbed = Grab(display, window, &picture);
    XCloseDisplay(display);
    if (!grabbed) {
        std::fprintf(stderr, "window-game-probe: cannot read the window\n");
        return 1;
    }

    int sx = 0;
    int sy = 0;
    const bool ground = ReadShake(picture, &sx, &sy);
    const double name = Share(picture, 10, 50, 790, 230, White);
    const double banner = Share(picture, 80, 100, 780, 280, White);
    const double lead = Share(picture, 30, 100, 80, 280, White);
    const bool cornerSky = Share(picture, 0, 0, 100, 45, Sky) == 1.0;
    const char* screen = "other";
    if (!ground) {
        screen = name > 0.02 ? "title" : "other";
    } else {
        screen = sx == 0 && sy == 0 && cornerSky ? "result" : "play";
    }
    int x = 0;
    int y = 0;
    const int squares = FindSquare(picture, &x, &y);
    char square[32];
    if (squares == 1) {
        std::snprintf(square, sizeof square, "%d,%d", x - sx, y - sy);
    } else {
        std::snprintf(square, sizeof square, "%s", squares == 0 ? "none" : "many");
    }
    std::printf(
        "screen=%s ground=%d shake=%d,%d square=%s name=%.4f banner=%.4f lead=%.4f sky=%.4f "
        "sum=%016llx\n",
        screen, ground ? 1 : 0, sx, sy, square, name, banner, lead,
        Share(picture, 0, 0, Width, Height, Sky), static_cast<unsigned long long>(Hash(picture)));
    return 0;
}
