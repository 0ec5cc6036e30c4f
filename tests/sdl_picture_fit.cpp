// Where the picture sits in windows of every shape: 4:3 as large as fits,
// centred, and how it is scaled there.
#include <gtest/gtest.h>

#include "platform/sdl/picture_fit.h"

namespace {

TEST(PictureFitTest, AsLargeAsFitsAt4To3Centred) {
    struct Case {
        int width;
        int height;
        PictureFit fit;
    };
    // Worked out by hand: the smaller of width / 800 and height / 600 sets the
    // scale; the whole multiple above it is the enlargement between.
    const Case cases[] = {
        {800, 600, {0, 0, 800, 600, 1, true}},      {1600, 1200, {0, 0, 1600, 1200, 1, true}},
        {2400, 1800, {0, 0, 2400, 1800, 1, true}},  {1000, 600, {100, 0, 800, 600, 1, true}},
        {800, 700, {0, 50, 800, 600, 1, true}},     {1920, 1080, {240, 0, 1440, 1080, 2, false}},
        {1280, 1024, {0, 32, 1280, 960, 2, false}}, {3840, 2160, {480, 0, 2880, 2160, 4, false}},
        {1920, 1440, {0, 0, 1920, 1440, 3, false}}, {400, 300, {0, 0, 400, 300, 1, false}},
        {801, 601, {0, 0, 801, 601, 2, false}},     {1, 1, {0, 0, 1, 1, 1, false}},
    };
    for (const Case& c : cases) {
        const PictureFit fit = FitPicture(c.width, c.height);
        EXPECT_EQ(fit.x, c.fit.x) << c.width << "x" << c.height;
        EXPECT_EQ(fit.y, c.fit.y) << c.width << "x" << c.height;
        EXPECT_EQ(fit.width, c.fit.width) << c.width << "x" << c.height;
        EXPECT_EQ(fit.height, c.fit.height) << c.width << "x" << c.height;
        EXPECT_EQ(fit.prescale, c.fit.prescale) << c.width << "x" << c.height;
        EXPECT_EQ(fit.wholeMultiple, c.fit.wholeMultiple) << c.width << "x" << c.height;
    }
}

TEST(PictureFitTest, TheStartSizeFitsTheUsableArea) {
    struct Case {
        int scale;
        int usableWidth;
        int usableHeight;
        StartSize size;
    };
    // A 2560 x 1600 screen less a 40-pixel panel takes scale 2 of 3; a
    // 1366 x 728 laptop only scale 1; below 800 x 600 the 4:3 size that fits.
    const Case cases[] = {
        {1, 1024, 768, {800, 600, 1}},    {3, 2560, 1560, {1600, 1200, 2}},
        {2, 1600, 1200, {1600, 1200, 2}}, {2, 1599, 1200, {800, 600, 1}},
        {4, 1366, 728, {800, 600, 1}},    {1, 640, 480, {640, 480, 0}},
        {2, 1024, 500, {667, 500, 0}},    {3, 0, 0, {2400, 1800, 3}},
    };
    for (const Case& c : cases) {
        const StartSize size = FitStartSize(c.scale, c.usableWidth, c.usableHeight);
        EXPECT_EQ(size.width, c.size.width) << c.scale << " in " << c.usableWidth;
        EXPECT_EQ(size.height, c.size.height) << c.scale << " in " << c.usableWidth;
        EXPECT_EQ(size.scale, c.size.scale) << c.scale << " in " << c.usableWidth;
    }
}

}  // namespace
