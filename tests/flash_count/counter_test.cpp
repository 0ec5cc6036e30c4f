// The flash counter on made-up pictures whose flashes are known by hand.
#include <gtest/gtest.h>

#include <vector>

#include "flash_count.h"

namespace {

struct Rgb {
    uint8_t r, g, b;
};

constexpr Rgb Black{0, 0, 0};
constexpr Rgb White{255, 255, 255};
constexpr Rgb Grey{128, 128, 128};      // luminance 0.216
constexpr Rgb PaleGrey{235, 235, 235};  // luminance 0.830: above 0.8

// A picture of one colour with a block of another.
struct Picture {
    int width;
    int height;
    std::vector<uint8_t> rgb;
};

Picture Fill(int width, int height, Rgb ground, int bx, int by, int bw, int bh, Rgb block) {
    Picture p{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool in = x >= bx && x < bx + bw && y >= by && y < by + bh;
            const Rgb c = in ? block : ground;
            uint8_t* px = &p.rgb[(static_cast<size_t>(y) * width + x) * 3];
            px[0] = c.r;
            px[1] = c.g;
            px[2] = c.b;
        }
    }
    return p;
}

// Plays `frames` frames that cycle through `cycle`, each held `hold` frames.
int MostFlashes(const std::vector<Picture>& cycle, int hold, int frames) {
    FlashCounter counter;
    EXPECT_TRUE(StartFlashCounter(&counter, cycle[0].width, cycle[0].height));
    for (int f = 0; f < frames; ++f) {
        AddFlashFrame(&counter, cycle[static_cast<size_t>(f / hold) % cycle.size()].rgb.data());
    }
    return counter.mostFlashes;
}

TEST(FlashCount, LuminanceOfSrgbColours) {
    EXPECT_FLOAT_EQ(RelativeLuminance(0, 0, 0), 0.0f);
    EXPECT_NEAR(RelativeLuminance(255, 255, 255), 1.0f, 1e-6);
    EXPECT_NEAR(RelativeLuminance(255, 0, 0), 0.2126f, 1e-6);
    EXPECT_NEAR(RelativeLuminance(0, 255, 0), 0.7152f, 1e-6);
    EXPECT_NEAR(RelativeLuminance(0, 0, 255), 0.0722f, 1e-6);
    // sRGB 128 is ((128/255 + 0.055) / 1.055)^2.4 = 0.2158 linear.
    EXPECT_NEAR(RelativeLuminance(128, 128, 128), 0.2158f, 1e-4);
    EXPECT_NEAR(RelativeLuminance(235, 235, 235), 0.8308f, 1e-4);
}

TEST(FlashCount, CountsPairsOfOppositeTransitionsPerSecond) {
    // Windows start every 32 pixels, so a 341 x 256 block at (96, 64) fills
    // one of them exactly.
    const int w = 480;
    const int h = 352;
    struct Case {
        const char* what;
        int bw, bh;  // block at (96, 64)
        Rgb on;
        Rgb off;
        int hold;  // frames each picture is held
        int expected;
    };
    // A window holds 341 x 256 = 87296 pixels; a quarter is 21824.
    const Case cases[] = {
        {"toggling every 5 frames: 12 transitions a second", 341, 256, White, Black, 5, 6},
        {"toggling every 10 frames: 6 transitions a second", 341, 256, White, Black, 10, 3},
        {"toggling every 20 frames: 3 transitions, one pair", 341, 256, White, Black, 20, 1},
        {"exactly a quarter of a window (176 x 124 = 21824)", 176, 124, White, Black, 5, 6},
        {"one row short of a quarter (176 x 123 = 21648)", 176, 123, White, Black, 5, 0},
        {"both sides above 0.8", 341, 256, White, PaleGrey, 5, 0},
        {"black against dark grey: a change under 0.1", 341, 256, Rgb{70, 70, 70}, Black, 5, 0},
        {"black against a change of just over 0.1", 341, 256, Rgb{92, 92, 92}, Black, 5, 6},
    };
    for (const Case& c : cases) {
        const std::vector<Picture> cycle = {Fill(w, h, Black, 96, 64, c.bw, c.bh, c.on),
                                            Fill(w, h, Black, 96, 64, c.bw, c.bh, c.off)};
        EXPECT_EQ(MostFlashes(cycle, c.hold, 120), c.expected) << c.what;
    }
}

TEST(FlashCount, TransitionsTheSameWayInARowAreOne) {
    // Black, grey, white, grey, black, ...: up, up, down, down; each step
    // changes luminance by more than 0.1 with the darker side under 0.8. One
    // cycle is one flash; held 3 frames each, a cycle takes 12 frames, so a
    // second holds 5 cycles: 10 transitions once repeats are merged.
    const int w = 341;
    const int h = 256;
    const std::vector<Picture> cycle = {
        Fill(w, h, Black, 0, 0, 0, 0, Black), Fill(w, h, Grey, 0, 0, 0, 0, Grey),
        Fill(w, h, White, 0, 0, 0, 0, White), Fill(w, h, Grey, 0, 0, 0, 0, Grey)};
    EXPECT_EQ(MostFlashes(cycle, 3, 240), 5);
}

TEST(FlashCount, RefusesAPictureSmallerThanAWindow) {
    FlashCounter counter;
    EXPECT_FALSE(StartFlashCounter(&counter, 340, 600));
    EXPECT_FALSE(StartFlashCounter(&counter, 800, 255));
    EXPECT_TRUE(StartFlashCounter(&counter, 341, 256));
}

}  // namespace
