// The frame's drawing calls are kept and drawn when the picture is wanted,
// and a frame equal to the picture already held is not drawn again. Every
// picture must be the one the calls drawn at once, in order, would make.
#include "platform/frame/frame_calls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/core/raster.h"
#include "platform/text/text_render.h"

namespace {

// The same calls drawn straight into a framebuffer of the test's own.
Framebuffer expected;

struct Call {
    char kind;  // c clear, b box, o circle, t triangle, x text
    int v[6];
    uint32_t color;
    std::string text;
};

void Apply(const Call& c) {
    switch (c.kind) {
        case 'c':
            ClearScreen();
            FillRect(expected, 0, 0, ScreenWidth, ScreenHeight, ColorBlack);
            break;
        case 'b':
            DrawFilledBox(c.v[0], c.v[1], c.v[2], c.v[3], c.color);
            FillRect(expected, c.v[0], c.v[1], c.v[2], c.v[3], c.color);
            break;
        case 'o':
            DrawFilledCircle(c.v[0], c.v[1], c.v[2], c.color);
            FillCircle(expected, c.v[0], c.v[1], c.v[2], c.color);
            break;
        case 't':
            DrawFilledTriangle(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5], c.color);
            FillTriangle(expected, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5], c.color);
            break;
        default:
            DrawTextDefaultFont(c.v[0], c.v[1], c.text.c_str(), c.color, ColorBlack);
            RenderText(expected, DefaultFontHandle, c.v[0], c.v[1], c.text.c_str(), c.color,
                       ColorBlack);
            break;
    }
}

bool SameAsExpected() {
    return std::memcmp(FramebufferPixels(), expected.pixels, sizeof expected.pixels) == 0;
}

struct FrameCallsTest : ::testing::Test {
    void SetUp() override {
        ForgetFrame();
        std::memset(framebuffer.pixels, 0x5A, sizeof framebuffer.pixels);
        std::memcpy(expected.pixels, framebuffer.pixels, sizeof expected.pixels);
    }
    void TearDown() override { ForgetFrame(); }
};

const uint32_t Sky = ColorFromRgb(107, 198, 255);

}  // namespace

// Calls that cover the screen, calls that do not, more calls and more text
// than a list holds, and text longer than any list: each drawn at once and
// drawn from the list must be the same picture.
TEST_F(FrameCallsTest, KeptCallsDrawWhatTheCallsDrawnAtOnceDraw) {
    std::vector<Call> manyCircles = {{'c', {}, 0, ""}};
    for (int i = 0; i < FrameListCalls + 300; ++i) {
        manyCircles.push_back(
            {'o', {(i * 37) % 900 - 50, (i * 53) % 700 - 50, i % 40}, 0x101010u * (i % 16), ""});
    }
    std::vector<Call> muchText = {{'b', {0, 0, 800, 600}, Sky, ""}};
    for (int i = 0; i < 3 * FrameListTextBytes / 40; ++i) {
        muchText.push_back({'x',
                            {(i * 7) % 800, (i * 11) % 600},
                            ColorWhite,
                            "text number " + std::to_string(i) + " of many, long enough"});
    }
    const struct {
        const char* what;
        std::vector<Call> calls;
    } cases[] = {
        {"a clear under a sky shaken off the edge keeps the clear's black at the edge",
         {{'c', {}, 0, ""},
          {'b', {6, -4, 806, 596}, Sky, ""},
          {'o', {400, 300, 30}, ColorWhite, ""}}},
        {"a box drawn over a box, inside it, across its corner, missing it, empty or past the "
         "screen's edge, leaves the one under it showing where it would",
         {{'b', {100, 100, 300, 200}, ColorWhite, ""},
          {'b', {110, 120, 290, 180}, Sky, ""},
          {'b', {250, 150, 400, 260}, ColorBlack, ""},
          {'b', {500, 500, 600, 550}, ColorWhite, ""},
          {'b', {50, 50, 10, 10}, Sky, ""},
          {'b', {-10, 520, 300, 700}, ColorWhite, ""},
          {'b', {-20, 450, 810, 650}, Sky, ""},
          {'b', {700, 0, 810, 90}, ColorWhite, ""},
          {'b', {650, 40, 760, 300}, ColorBlack, ""}}},
        {"calls without a whole cover are drawn over what was there",
         {{'o', {100, 100, 50}, ColorWhite, ""}, {'t', {0, 0, 300, 10, 40, 280}, Sky, ""}}},
        {"a whole cover hides what came before it",
         {{'o', {100, 100, 50}, ColorWhite, ""},
          {'b', {-1, -1, 801, 601}, Sky, ""},
          {'x', {10, 10}, ColorBlack, "after"}}},
        {"more calls than a list holds", manyCircles},
        {"more text than a list holds", muchText},
        {"text longer than any list",
         {{'c', {}, 0, ""},
          {'x', {-5, 20}, ColorWhite, std::string(FrameListTextBytes + 10, 'W')},
          {'o', {30, 28, 8}, Sky, ""}}},
    };
    for (const auto& c : cases) {
        for (const Call& call : c.calls) {
            Apply(call);
        }
        EXPECT_TRUE(SameAsExpected()) << c.what;
    }
}

// A frame with the calls of the picture held is not drawn again, and still
// shows that picture; a frame that differs in anything is drawn.
TEST_F(FrameCallsTest, AFrameEqualToThePictureHeldIsNotDrawnAgain) {
    const std::vector<Call> frame = {{'c', {}, 0, ""},
                                     {'b', {0, 0, 800, 600}, Sky, ""},
                                     {'x', {0, 350}, ColorWhite, "press to start"},
                                     {'o', {400, 300, 20}, ColorBlack, ""}};
    for (const Call& call : frame) {
        Apply(call);
    }
    ASSERT_TRUE(SameAsExpected());
    const uint64_t drawn = FrameGeneration();
    for (int i = 0; i < 3; ++i) {
        for (const Call& call : frame) {
            Apply(call);
        }
        EXPECT_TRUE(SameAsExpected());
        EXPECT_EQ(FrameGeneration(), drawn) << "the same frame was drawn again";
    }
    std::vector<Call> changed = frame;
    changed[2].text = "press to start!";
    for (const Call& call : changed) {
        Apply(call);
    }
    EXPECT_TRUE(SameAsExpected());
    EXPECT_NE(FrameGeneration(), drawn);
}

// The window's own memory, drawn into instead of the framebuffer: it takes
// the picture held, so that an unchanged frame is still not drawn and a
// frame that covers only part of the screen draws over that picture; the
// framebuffer is left alone until the drawing comes back to it, with the
// picture.
TEST_F(FrameCallsTest, DrawingMovedElsewhereTakesThePictureHeldAndBringsItBack) {
    static Framebuffer windowMemory;
    std::memset(windowMemory.pixels, 0x33, sizeof windowMemory.pixels);
    const std::vector<Call> frame = {{'b', {0, 0, 800, 600}, Sky, ""},
                                     {'o', {400, 300, 20}, ColorBlack, ""}};
    for (const Call& call : frame) {
        Apply(call);
    }
    ASSERT_TRUE(SameAsExpected());
    static Framebuffer before;
    before = framebuffer;
    DrawFramesInto(&windowMemory);
    EXPECT_EQ(FramebufferPixels(), windowMemory.pixels);
    EXPECT_TRUE(SameAsExpected());
    const uint64_t drawn = FrameGeneration();
    for (const Call& call : frame) {
        Apply(call);
    }
    EXPECT_TRUE(SameAsExpected());
    EXPECT_EQ(FrameGeneration(), drawn) << "the same frame was drawn again";
    Apply({'t', {10, 10, 200, 40, 60, 180}, ColorWhite, ""});
    EXPECT_TRUE(SameAsExpected());
    EXPECT_EQ(std::memcmp(framebuffer.pixels, before.pixels, sizeof before.pixels), 0);
    DrawFramesInto(nullptr);
    EXPECT_EQ(FramebufferPixels(), framebuffer.pixels);
    EXPECT_TRUE(SameAsExpected());
}

// The whole game, from the title through a level-5 AUTO game to its result,
// shows every frame as it shows it when every frame is drawn in full.
TEST(FrameCallsGame, EveryFrameEqualsTheFrameDrawnInFull) {
    const auto run = [](bool drawEveryFrame, std::vector<uint64_t>* hashes, int* drawnFrames) {
        StartProgram(3);
        const uint32_t title[] = {BitRight, 0, BitRight, 0, BitRight, 0, BitRight, 0, BitUp, 0, 0};
        *drawnFrames = 0;
        for (int frame = 0; frame < 4200; ++frame) {
            const int t = frame / 20;
            uint32_t bits = t < 11 ? title[t] : 0;
            if (frame == 11 * 20) {
                bits = BitAuto | BitConfirm;
            } else if (frame > 11 * 20) {
                bits = BitAuto;
            }
            if (drawEveryFrame) {
                ForgetFrame();
            }
            const uint64_t before = FrameGeneration();
            RunFrames(1, bits);
            *drawnFrames += FrameGeneration() != before ? 1 : 0;
            // FNV-1a over the picture.
            uint64_t hash = 1469598103934665603ull;
            for (const uint32_t pixel : framebuffer.pixels) {
                hash = (hash ^ pixel) * 1099511628211ull;
            }
            hashes->push_back(hash);
        }
        EXPECT_NE(currentScreen, Play) << "the game did not end";
        ShutdownPlatform();
    };
    std::vector<uint64_t> kept;
    std::vector<uint64_t> full;
    int keptDrawn = 0;
    int fullDrawn = 0;
    run(false, &kept, &keptDrawn);
    run(true, &full, &fullDrawn);
    ASSERT_EQ(kept.size(), full.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        ASSERT_EQ(kept[i], full[i]) << "frame " << i;
    }
    EXPECT_EQ(fullDrawn, 4200);
    // The standing title and result frames were not drawn again: at least
    // the title's 220 frames but the few where its texts change.
    EXPECT_LT(keptDrawn, 4200 - 200);
}
