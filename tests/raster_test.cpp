#include "platform/core/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform.h"

namespace {

constexpr uint32_t Ink = 0x123456;

struct RasterTest : ::testing::Test {
    Framebuffer fb;
    void SetUp() override { FillRect(fb, 0, 0, ScreenWidth, ScreenHeight, 0); }
    uint32_t At(int x, int y) const { return fb.pixels[y * ScreenWidth + x]; }
    int Count(const Framebuffer& f, uint32_t color) const {
        int n = 0;
        for (uint32_t p : f.pixels) {
            n += p == color ? 1 : 0;
        }
        return n;
    }
    int Count(uint32_t color) const { return Count(fb, color); }
};

}  // namespace

TEST(Color, KeepsTheLowEightBitsOfEachComponent) {
    EXPECT_EQ(ColorFromRgb(107, 198, 255), 0x6BC6FFu);
    EXPECT_EQ(ColorFromRgb(256, 0, 0), 0u);
    EXPECT_EQ(ColorFromRgb(151, 151, 256), 0x979700u);  // a rising bomb's first inner circle
    EXPECT_EQ(ColorFromRgb(257, 511, -1), 0x01FFFFu);
}

TEST_F(RasterTest, BoxCoversFirstCornerUpToSecond) {
    FillRect(fb, 100, 200, 150, 250, Ink);
    EXPECT_EQ(Count(Ink), 50 * 50);
    EXPECT_EQ(At(100, 200), Ink);
    EXPECT_EQ(At(149, 249), Ink);
    EXPECT_EQ(At(150, 249), 0u);
    EXPECT_EQ(At(149, 250), 0u);
}

TEST_F(RasterTest, BoxIsClippedAtEveryEdge) {
    struct Case {
        int x1, y1, x2, y2, pixels;
    } cases[] = {
        {-10, -10, 10, 10, 100},         // top-left corner
        {790, 590, 900, 700, 100},       // bottom-right corner
        {-5, 500, 805, 610, 800 * 100},  // the ground while shaking
        {0, 0, 0, 600, 0},               // empty
        {10, 10, 5, 20, 0},              // corners reversed
        {-100, -100, -50, -50, 0},       // wholly outside
    };
    for (const Case& c : cases) {
        FillRect(fb, 0, 0, ScreenWidth, ScreenHeight, 0);
        FillRect(fb, c.x1, c.y1, c.x2, c.y2, Ink);
        EXPECT_EQ(Count(Ink), c.pixels) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST_F(RasterTest, CircleCoversPixelsWithinRadius) {
    // Lattice points with dx*dx + dy*dy <= r*r, counted by hand.
    const struct { int r, pixels; } cases[] = {{0, 1}, {1, 5}, {2, 13}, {3, 29}, {-1, 0}};
    for (const auto& c : cases) {
        FillRect(fb, 0, 0, ScreenWidth, ScreenHeight, 0);
        FillCircle(fb, 400, 300, c.r, Ink);
        EXPECT_EQ(Count(Ink), c.pixels) << "r = " << c.r;
    }
}

TEST_F(RasterTest, CircleIsTwoRPlusOneAcross) {
    for (int r : {5, 35, 70, 200}) {
        FillRect(fb, 0, 0, ScreenWidth, ScreenHeight, 0);
        FillCircle(fb, 400, 300, r, Ink);
        int across = 0;
        int down = 0;
        for (int i = 0; i < ScreenWidth; ++i) {
            across += At(i, 300) == Ink ? 1 : 0;
        }
        for (int i = 0; i < ScreenHeight; ++i) {
            down += At(400, i) == Ink ? 1 : 0;
        }
        EXPECT_EQ(across, 2 * r + 1);
        EXPECT_EQ(down, 2 * r + 1);
        EXPECT_EQ(At(400 + r, 300), Ink);
        EXPECT_EQ(At(400 + r + 1, 300), 0u);
    }
}

TEST_F(RasterTest, CircleIsClippedWithoutHarm) {
    // A flash centred just off the top-left corner: the quarter inside.
    FillCircle(fb, 0, 0, 2, Ink);
    EXPECT_EQ(Count(Ink), 6);  // (0,0) (1,0) (2,0) (0,1) (1,1) (0,2)
    FillRect(fb, 0, 0, ScreenWidth, ScreenHeight, 0);
    FillCircle(fb, -1000, 300, 70, Ink);
    FillCircle(fb, 400, 5000, 70, Ink);
    EXPECT_EQ(Count(Ink), 0);
}

TEST_F(RasterTest, TriangleCoverageIgnoresWinding) {
    static Framebuffer other;
    FillRect(other, 0, 0, ScreenWidth, ScreenHeight, 0);
    FillTriangle(fb, 10, 10, 300, 40, 120, 250, Ink);
    FillTriangle(other, 10, 10, 120, 250, 300, 40, Ink);
    EXPECT_EQ(std::memcmp(fb.pixels, other.pixels, sizeof fb.pixels), 0);
    EXPECT_GT(Count(Ink), 0);
}

TEST_F(RasterTest, RightTriangleHasHalfTheSquare) {
    // Centres strictly inside a 10 x 10 right triangle: 45, plus the ten on
    // the hypotenuse, which belong to exactly one of the two halves.
    FillTriangle(fb, 0, 0, 10, 0, 0, 10, Ink);
    const int first = Count(Ink);
    static Framebuffer other;
    FillRect(other, 0, 0, ScreenWidth, ScreenHeight, 0);
    FillTriangle(other, 10, 0, 0, 10, 10, 10, Ink);
    EXPECT_EQ(first + Count(other, Ink), 100);
    for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) {
        ASSERT_FALSE(fb.pixels[i] == Ink && other.pixels[i] == Ink) << "pixel " << i;
    }
}

// A corridor segment is two triangles sharing a slanted edge; every row of
// the band between the two points must be exactly 200 pixels, no gap, no
// pixel drawn twice.
TEST_F(RasterTest, CorridorSegmentHasNoGapAndNoOverlap) {
    const struct {
        int xj, yj, xn, yn;
    } segments[] = {
        {100, 300, 103, 285}, {400, 50, 388, 73}, {0, -20, 7, 10}, {650, 500, 640, 588}};
    for (const auto& s : segments) {
        static Framebuffer a;
        static Framebuffer b;
        FillRect(a, 0, 0, ScreenWidth, ScreenHeight, 0);
        FillRect(b, 0, 0, ScreenWidth, ScreenHeight, 0);
        FillTriangle(a, s.xj, s.yj, s.xj + 200, s.yj, s.xn, s.yn, Ink);
        FillTriangle(b, s.xj + 200, s.yj, s.xn, s.yn, s.xn + 200, s.yn, Ink);
        const int top = std::max(std::min(s.yj, s.yn), 0);
        const int bottom = std::min(std::max(s.yj, s.yn), ScreenHeight);
        for (int y = top; y < bottom; ++y) {
            int row = 0;
            for (int x = 0; x < ScreenWidth; ++x) {
                const int i = y * ScreenWidth + x;
                ASSERT_FALSE(a.pixels[i] == Ink && b.pixels[i] == Ink) << x << "," << y;
                row += (a.pixels[i] == Ink || b.pixels[i] == Ink) ? 1 : 0;
            }
            // Clipped at the right edge only for the band nearest it.
            const int expected = s.xj + 200 > ScreenWidth ? row : 200;
            EXPECT_EQ(row, expected) << "row " << y;
        }
    }
}

TEST_F(RasterTest, DegenerateTriangleDrawsNothing) {
    FillTriangle(fb, 10, 10, 20, 20, 30, 30, Ink);
    FillTriangle(fb, 10, 10, 10, 10, 10, 10, Ink);
    EXPECT_EQ(Count(Ink), 0);
}

// Corners and centres far beyond any the game draws, near the ends of int:
// each covers what the geometry says, with no wrap-around in the arithmetic.
TEST_F(RasterTest, FarOffShapesCoverWhatTheGeometrySays) {
    constexpr int Far = 2000000000;
    FillCircle(fb, 400, -Far, Far + 299, Ink);
    // Rows 0..298 are far inside the circle; row 299 is its lowest point.
    EXPECT_EQ(Count(Ink), 299 * 800 + 1);

    FillRect(fb, 0, 0, ScreenWidth, ScreenHeight, 0);
    FillCircle(fb, INT32_MAX, 300, INT32_MAX, Ink);
    // Only the centre's row reaches column 0; every other row starts at 1.
    EXPECT_EQ(Count(Ink), 800 + 599 * 799);

    FillRect(fb, 0, 0, ScreenWidth, ScreenHeight, 0);
    FillTriangle(fb, -Far, -Far, Far, -Far, 0, Far, Ink);
    EXPECT_EQ(Count(Ink), ScreenWidth * ScreenHeight);

    // Two halves split along the diagonal through the origin: below it
    // 0 + 1 + ... + 599 pixels, above it the rest, and the 600 centres on the
    // diagonal belong to exactly one of them.
    FillRect(fb, 0, 0, ScreenWidth, ScreenHeight, 0);
    static Framebuffer other;
    FillRect(other, 0, 0, ScreenWidth, ScreenHeight, 0);
    FillTriangle(fb, -Far, -Far, Far, Far, -Far, Far, Ink);
    FillTriangle(other, -Far, -Far, Far, -Far, Far, Far, Ink);
    const int below = Count(Ink);
    EXPECT_TRUE(below == 179700 || below == 179700 + 600) << below;
    EXPECT_EQ(below + Count(other, Ink), ScreenWidth * ScreenHeight);
}
