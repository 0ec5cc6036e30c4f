// The overlay shrunk for a picture shown smaller than 800 x 600: the menu's
// letters keep every stroke at 640 x 480, where nearest-neighbour loses some.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "front/front.h"
#include "front/layout.h"
#include "front/overlay_shrink.h"

namespace {

// Nearest-neighbour, as the picture was shown before: the check below must
// catch it.
void ShrinkNearest(const Framebuffer& picture, int width, int height, uint32_t* out) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            out[y * width + x] =
                picture.pixels[(y * ScreenHeight / height) * ScreenWidth + x * ScreenWidth / width];
        }
    }
}

// How much brighter than the panel a pixel is, over black: the menu's texts
// are far brighter than the boxes under them, and a text pixel mixed with
// the panel keeps that much of its ink.
int Ink(uint32_t p) {
    const int panelGreen = (layout::PanelColor >> 8) & 0xFF;
    const int green = static_cast<int>((p >> 8) & 0xFF) * static_cast<int>(p >> 24) / 255;
    return std::max(0, green - panelGreen);
}

struct Band {
    int top, bottom;  // rows of the 800 x 600 picture
};

// Strokes of the 800 x 600 overlay that cannot be seen in the shrunk one:
// columns (and rows) of a band with clear ink whose shown column (row), the
// one covering the column's middle, has less than a quarter of its ink. At
// 640 x 480 a stroke one pixel wide and two long covers at least two fifths
// of a shown column, and four fifths of its length shows, so averaging keeps
// a third of its ink or more.
int LostStrokes(const Framebuffer& picture, const std::vector<uint32_t>& shrunk, int width,
                int height, const std::vector<Band>& bands) {
    using namespace layout;
    const auto shownInk = [&](int x, int y) { return Ink(shrunk[y * width + x]); };
    const auto sourceInk = [&](int x, int y) { return Ink(picture.pixels[y * ScreenWidth + x]); };
    int lost = 0;
    const int left = PanelX + ChosenInset;
    const int right = PanelX + PanelWidth - ChosenInset;
    for (const Band& band : bands) {
        const int shownTop = band.top * height / ScreenHeight;
        const int shownBottom = (band.bottom * height + ScreenHeight - 1) / ScreenHeight;
        const int shownLeft = left * width / ScreenWidth;
        const int shownRight = (right * width + ScreenWidth - 1) / ScreenWidth;
        for (int x = left; x < right; ++x) {
            int source = 0;
            for (int y = band.top; y < band.bottom; ++y) {
                source += sourceInk(x, y);
            }
            const int column = (2 * x + 1) * width / (2 * ScreenWidth);
            int shown = 0;
            for (int y = shownTop; y < shownBottom; ++y) {
                shown += shownInk(column, y);
            }
            lost += source >= 64 && shown * 4 < source ? 1 : 0;
        }
        for (int y = band.top; y < band.bottom; ++y) {
            int source = 0;
            for (int x = left; x < right; ++x) {
                source += sourceInk(x, y);
            }
            const int row = (2 * y + 1) * height / (2 * ScreenHeight);
            int shown = 0;
            for (int x = shownLeft; x < shownRight; ++x) {
                shown += shownInk(x, row);
            }
            lost += source >= 64 && shown * 4 < source ? 1 : 0;
        }
    }
    return lost;
}

TEST(OverlayShrink, TheMenuKeepsEveryStrokeAt640x480) {
    static FrontState front;
    static Framebuffer picture;
    ResetFront(&front);
    FrontKeyDown(&front, 'p', false, false);
    DrawFrontOverlay(front, &picture);
    std::vector<Band> bands;
    for (int row = 0; row < PauseMenuRows().count; ++row) {
        bands.push_back({MenuRowY(row), MenuRowY(row) + layout::RowHeight});
    }
    bands.push_back({36, 60});    // "Paused"
    bands.push_back({524, 572});  // the two lines of hints

    for (const auto& [width, height] : {std::pair{640, 480}, std::pair{720, 540}}) {
        std::vector<uint32_t> shrunk(static_cast<size_t>(width * height));
        ShrinkOverlay(picture, width, height, shrunk.data());
        EXPECT_EQ(LostStrokes(picture, shrunk, width, height, bands), 0) << width;
        ShrinkNearest(picture, width, height, shrunk.data());
        EXPECT_GT(LostStrokes(picture, shrunk, width, height, bands), 20)
            << width << ": the check sees what nearest-neighbour loses";
    }
}

// Colours are weighted by their alpha: a red pixel beside a clear one is
// half as opaque and still red (not darkened by the clear pixel's black);
// at the overlay's own size nothing changes.
TEST(OverlayShrink, AveragesByCoverAndAlpha) {
    static Framebuffer picture;
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            const bool red = x % 2 == 0;
            const bool dim = y >= 300;
            picture.pixels[y * ScreenWidth + x] =
                red ? 0xFFFF0000u : (dim ? 0x80000000u : 0x00000000u);
        }
    }
    std::vector<uint32_t> same(ScreenWidth * ScreenHeight);
    ShrinkOverlay(picture, ScreenWidth, ScreenHeight, same.data());
    EXPECT_TRUE(std::equal(same.begin(), same.end(), picture.pixels));

    std::vector<uint32_t> half(400 * 300);
    ShrinkOverlay(picture, 400, 300, half.data());
    EXPECT_EQ(half[0], 0x80FF0000u) << "half cover of opaque red";
    // Red (255) at alpha 255 and black at 128: alpha 191.5, red 255*255/383.
    EXPECT_EQ(half[200 * 400 + 7], 0xC0AA0000u);

    // 800 to 600 columns: each shown column covers a column and a third;
    // shown column 0 covers red column 0 whole and a third of clear column 1.
    std::vector<uint32_t> three(600 * 450);
    ShrinkOverlay(picture, 600, 450, three.data());
    EXPECT_EQ(three[0] >> 24, 191u) << "three quarters of its cover is red";
    EXPECT_EQ(three[0] & 0xFFFFFFu, 0xFF0000u);
}

}  // namespace
