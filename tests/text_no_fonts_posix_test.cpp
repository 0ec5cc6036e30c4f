// Fonts when fontconfig knows none (fontconfig is Linux's: Windows draws
// with the face it ships).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "platform.h"
#include "platform/core/raster.h"
#include "platform/text/text_render.h"

namespace {

constexpr uint32_t Green = 0x00FF00;

// The missing-font path, with fontconfig pointed at a configuration that
// knows no fonts at all.
TEST(TextWithoutFonts, NoFaceGivesOneStderrLineAndHandleMinusOne) {
    // Drops fonts an earlier test may have loaded, so that the creations below have to search
    // anew.
    CloseFonts();
    // A writable array, because mkdtemp puts the final name in place of the X's.
    char dir[] = "/tmp/pyroskip-nofonts-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string config = std::string(dir) + "/fonts.conf";
    FILE* file = std::fopen(config.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", file);
    std::fclose(file);
    const char* previous = std::getenv("FONTCONFIG_FILE");
    // Copied before setenv, which may invalidate the pointer from getenv.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("FONTCONFIG_FILE", config.c_str(), 1);

    testing::internal::CaptureStderr();
    const int large = CreateFontHandle("a", 50, 4, 0x23);
    const int huge = CreateFontHandle("b", 160, 9, 0x23);
    // Neither drawing call uses green, so any pixel they touched would show.
    std::fill(std::begin(framebuffer.pixels), std::end(framebuffer.pixels), Green);
    DrawTextWithFont(0, 0, "Z押してスタート", ColorWhite, FontRef{large, "large"}, ColorBlack);
    DrawTextDefaultFont(400, 580, "credit", ColorBlack, ColorBlack);
    FramebufferPixels();
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(large, -1);
    EXPECT_EQ(huge, -1);
    EXPECT_EQ(MeasureText(DefaultFontHandle, "credit"), -1);
    EXPECT_TRUE(std::all_of(std::begin(framebuffer.pixels), std::end(framebuffer.pixels),
                            [](uint32_t p) { return p == Green; }))
        << "something was drawn";
    // Two failed creations and the drawing calls share a single line, and it names the first font
    // asked for, "a".
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("\"a\""), std::string::npos) << err;

    // Closed again before the variable is restored, so that the last creation starts afresh under
    // the old configuration.
    CloseFonts();
    if (previous != nullptr) {
        setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    } else {
        unsetenv("FONTCONFIG_FILE");
    }
    std::remove(config.c_str());
    rmdir(dir);
    // With the configuration back, fonts are found again.
    testing::internal::CaptureStderr();
    // Needs a machine with at least one usable font. The empty stderr shows that the search
    // succeeded without a complaint.
    EXPECT_GE(CreateFontHandle("a", 50, 4, 0x23), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    CloseFonts();
}

}  // namespace
