#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/core/raster.h"
#include "platform/text/glyph_mask.h"
#include "platform/text/text_render.h"
#include "platform/text_ttf/font_lookup.h"

namespace {

constexpr uint32_t Green = 0x00FF00;
constexpr uint32_t Blue = 0x0000FF;
constexpr uint32_t White = 0xFFFFFF;

void Fill(uint32_t color) {
    for (uint32_t& pixel : framebuffer.pixels) {
        pixel = color;
    }
}

uint32_t Pixel(int x, int y) {
    return framebuffer.pixels[y * ScreenWidth + x] & 0xFFFFFFu;
}

uint32_t Red(uint32_t c) {
    return (c >> 16) & 0xFF;
}
uint32_t GreenOf(uint32_t c) {
    return (c >> 8) & 0xFF;
}
uint32_t BlueOf(uint32_t c) {
    return c & 0xFF;
}

struct Box {
    int x0 = ScreenWidth, y0 = ScreenHeight, x1 = -1, y1 = -1;  // inclusive
    bool Empty() const { return x1 < 0; }
};

template <typename Pred>
Box BoxWhere(Pred pred) {
    Box box;
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            if (pred(Pixel(x, y))) {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x);
                box.y1 = std::max(box.y1, y);
            }
        }
    }
    return box;
}

std::vector<uint32_t> Snapshot() {
    return std::vector<uint32_t>(framebuffer.pixels,
                                 framebuffer.pixels + ScreenWidth * ScreenHeight);
}

// The face the fonts resolve to, opened straight with SDL2_ttf at `size`
// points: the reference for placement and advances.
struct ReferenceFace {
    TTF_Font* ttf = nullptr;
    explicit ReferenceFace(int size) {
        FaceFile face;
        if (OpenFontLookup() && FindJapaneseMonoFace(400, &face)) {
            ttf = TTF_OpenFontIndex(face.path, size, face.index);
        }
    }
    ~ReferenceFace() {
        if (ttf != nullptr) {
            TTF_CloseFont(ttf);
        }
    }
    int Advance(uint32_t codepoint) const {
        int minX, maxX, minY, maxY, advance = 0;
        TTF_GlyphMetrics32(ttf, codepoint, &minX, &maxX, &minY, &maxY, &advance);
        return advance;
    }
};

class TextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        large = CreateFontHandle("a", 50, 4, 0x23);
        huge = CreateFontHandle("b", 160, 9, 0x23);
    }
    static void TearDownTestSuite() { CloseFonts(); }
    void SetUp() override {
        ASSERT_GE(large, 0) << "the Japanese fixed-pitch face (fonts-vlgothic) is missing";
        ASSERT_GE(huge, 0);
        Fill(Green);
    }
    static int large;
    static int huge;
};

int TextTest::large = -1;
int TextTest::huge = -1;

// With white text, a blue edge and a green background, a pixel's red channel
// is the glyph's coverage and its green excess shows background through.
TEST_F(TextTest, GlyphsAreRingedByAFullOutlineInTheEdgeColour) {
    RenderText(framebuffer, large, 100, 100, "安地表示", White, Blue);
    int white = 0;
    int edge = 0;
    for (int y = 1; y < ScreenHeight - 1; ++y) {
        for (int x = 1; x < ScreenWidth - 1; ++x) {
            const uint32_t p = Pixel(x, y);
            edge += p == Blue;
            if (p != White) {
                continue;
            }
            ++white;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const uint32_t n = Pixel(x + dx, y + dy);
                    ASSERT_EQ(BlueOf(n), 255u) << "background next to text at " << x << "," << y;
                    ASSERT_EQ(GreenOf(n), Red(n));
                }
            }
        }
    }
    EXPECT_GT(white, 200);
    EXPECT_GT(edge, 100);
    // The outline reaches exactly one pixel beyond the glyph on every side.
    const Box glyph = BoxWhere([](uint32_t p) { return Red(p) > 0; });
    const Box inked = BoxWhere([](uint32_t p) { return p != Green; });
    EXPECT_EQ(inked.x0, glyph.x0 - 1);
    EXPECT_EQ(inked.y0, glyph.y0 - 1);
    EXPECT_EQ(inked.x1, glyph.x1 + 1);
    EXPECT_EQ(inked.y1, glyph.y1 + 1);
}

// fontLarge is the regular face at 50 pixels: its glyph coverage must be
// SDL2_ttf's own rendering, one pixel right and down of the pen, with the
// character cell's top at y.
TEST_F(TextTest, GlyphMatchesTheFaceRenderedOnePixelRightAndDown) {
    ReferenceFace face(50);
    ASSERT_NE(face.ttf, nullptr);
    ASSERT_EQ(TTF_FontHeight(face.ttf), 50) << "size is the character height";
    for (const uint32_t codepoint : {0x5B89u /* 安 */, uint32_t('A'), uint32_t('g')}) {
        SCOPED_TRACE(codepoint);
        Fill(0);
        char utf8[8] = {};
        SDL_Surface* reference =
            TTF_RenderGlyph32_Blended(face.ttf, codepoint, SDL_Color{255, 255, 255, 255});
        ASSERT_NE(reference, nullptr);
        const int x = 200;
        const int y = 200;
        // UTF-8 of the codepoint for our own call.
        if (codepoint < 0x80) {
            utf8[0] = static_cast<char>(codepoint);
        } else {
            utf8[0] = static_cast<char>(0xE0 | (codepoint >> 12));
            utf8[1] = static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
            utf8[2] = static_cast<char>(0x80 | (codepoint & 0x3F));
        }
        RenderText(framebuffer, large, x, y, utf8, White, Blue);
        // These glyphs start right of the pen and stay below the ascent, so
        // the reference surface's origin is the pen at the top of the cell.
        int mismatches = 0;
        int covered = 0;
        SDL_LockSurface(reference);
        for (int sy = 0; sy < reference->h; ++sy) {
            for (int sx = 0; sx < reference->w; ++sx) {
                const uint32_t pixel = reinterpret_cast<const uint32_t*>(
                    static_cast<const uint8_t*>(reference->pixels) + sy * reference->pitch)[sx];
                uint8_t r, g, b, alpha;
                SDL_GetRGBA(pixel, reference->format, &r, &g, &b, &alpha);
                covered += alpha == 255;
                mismatches += Red(Pixel(x + 1 + sx, y + 1 + sy)) != alpha;
            }
        }
        SDL_UnlockSurface(reference);
        SDL_FreeSurface(reference);
        EXPECT_GT(covered, 20);
        EXPECT_EQ(mismatches, 0);
        // Nothing of the glyph lies outside the reference's place.
        const Box glyph = BoxWhere([](uint32_t p) { return Red(p) > 0; });
        EXPECT_GE(glyph.x0, x + 1);
        EXPECT_GE(glyph.y0, y + 1);
    }
}

TEST_F(TextTest, EachCharacterAdvancesTwoPixelsMoreThanTheFace) {
    ReferenceFace face(50);
    ASSERT_NE(face.ttf, nullptr);
    const int half = face.Advance('A');
    const int full = face.Advance(0x5B89);
    const int space = face.Advance(' ');
    struct Case {
        const char* text;
        int width;
    };
    const Case cases[] = {
        {"A", half + 2},
        {" ", space + 2},
        {"安", full + 2},
        {"A安", half + full + 4},
        {"A A", 2 * half + space + 6},
        {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeasureText(large, c.text), c.width) << c.text;
    }
    // The formatted call measures the expanded text.
    EXPECT_EQ(MeasureFormattedIntWithFont({large, "large"}, "A%d", 42), 3 * (half + 2));
    // fontHuge: 160 pixels, same rule, the synthetic weight adding nothing.
    ReferenceFace hugeFace(160);
    ASSERT_NE(hugeFace.ttf, nullptr);
    EXPECT_EQ(MeasureText(huge, "GAMECLEAR"), 9 * (hugeFace.Advance('G') + 2));
}

TEST_F(TextTest, DrawnExtentAgreesWithMeasuredWidth) {
    for (const char* text : {"AUTO", "Z押してスタート", "ぐはっ", "W"}) {
        SCOPED_TRACE(text);
        Fill(Green);
        const int x = 20;
        RenderText(framebuffer, large, x, 300, text, White, 0);
        const int width = MeasureText(large, text);
        const Box drawn = BoxWhere([](uint32_t p) { return p != Green; });
        ASSERT_FALSE(drawn.Empty());
        EXPECT_GE(drawn.x0, x);
        EXPECT_LT(drawn.x1, x + width);
        // The last character's ink lies in its own cell.
        EXPECT_GT(drawn.x1, x + width - MeasureText(large, "安"));
    }
    // Text continued at the measured width draws exactly what one call does.
    Fill(Green);
    RenderText(framebuffer, large, 5, 50, "Z押して", White, 0);
    RenderText(framebuffer, large, 5 + MeasureText(large, "Z押して"), 50, "スタート", White, 0);
    const std::vector<uint32_t> pieces = Snapshot();
    Fill(Green);
    RenderText(framebuffer, large, 5, 50, "Z押してスタート", White, 0);
    EXPECT_TRUE(pieces == Snapshot());
}

TEST_F(TextTest, HeaviestWeightHasThickerStrokesThanNormal) {
    const int regular160 = OpenFont("c", 160, 4, 0x23);
    ASSERT_GE(regular160, 0);
    auto inkOf = [](int font) {
        Fill(0);
        RenderText(framebuffer, font, 100, 100, "l", White, 0);
        int ink = 0;
        for (uint32_t p : framebuffer.pixels) {
            ink += (p & 0xFF) != 0;
        }
        return ink;
    };
    const int regular = inkOf(regular160);
    const int heavy = inkOf(huge);
    EXPECT_GT(heavy, regular * 5 / 4);
    EXPECT_EQ(MeasureText(huge, "l"), MeasureText(regular160, "l"));
}

TEST_F(TextTest, PreloadedGlyphsAreNotRenderedAgain) {
    PreloadGlyphs(large, "レベル（1～5）←→:");
    const int cached = CachedGlyphCount(large);
    DrawFormattedIntWithFont(0, 400, ColorWhite, {large, "large"}, ColorBlack,
                             "レベル（1～5）←→:%d", 5);
    FramebufferPixels();
    EXPECT_EQ(CachedGlyphCount(large), cached);
    // A character never seen before is rendered on first use and kept.
    const char* fresh = "鬱";
    ASSERT_EQ(CachedGlyphCount(large), cached);
    RenderText(framebuffer, large, 0, 0, fresh, White, 0);
    EXPECT_EQ(CachedGlyphCount(large), cached + 1);
    RenderText(framebuffer, large, 0, 0, fresh, White, 0);
    EXPECT_EQ(CachedGlyphCount(large), cached + 1);
}

TEST_F(TextTest, TheSameFontAskedAgainIsTheFontAlreadyMade) {
    EXPECT_EQ(CreateFontHandle("a", 50, 4, 0x23), large);
    EXPECT_EQ(CreateFontHandle("b", 160, 9, 0x23), huge);
    const int other = CreateFontHandle("a", 50, 9, 0x23);
    EXPECT_GE(other, 0);
    EXPECT_NE(other, large);
}

// Glyphs cut by an edge keep the part inside and never wrap onto the next
// row or off the buffer.
TEST_F(TextTest, TextIsClippedAtTheScreenEdges) {
    RenderText(framebuffer, huge, 700, 300, "OVER", White, 0);
    const Box right = BoxWhere([](uint32_t p) { return p != Green; });
    EXPECT_EQ(right.x1, ScreenWidth - 1);
    EXPECT_GE(right.x0, 700);
    Fill(Green);
    RenderText(framebuffer, huge, -60, -60, "GAME", White, 0);
    RenderText(framebuffer, huge, 300, 520, "OVER", White, 0);
    const Box cut = BoxWhere([](uint32_t p) { return p != Green; });
    EXPECT_EQ(cut.x0, 0);
    EXPECT_EQ(cut.y0, 0);
    EXPECT_EQ(cut.y1, ScreenHeight - 1);
}

TEST_F(TextTest, MissingFontDrawsNothingAndMeasuresMinusOne) {
    const std::vector<uint32_t> before = Snapshot();
    DrawTextWithFont(0, 0, "安地表示", ColorWhite, FontRef{-1, "large"}, ColorBlack);
    DrawFormattedIntWithFont(0, 0, ColorWhite, FontRef{-1, "large"}, ColorBlack, "%d", 3);
    RenderText(framebuffer, 7, 0, 0, "A", White, 0);  // never opened
    EXPECT_TRUE(before == Snapshot());
    EXPECT_EQ(MeasureFormattedIntWithFont(FontRef{-1, "large"}, "%d", 3), -1);
    EXPECT_EQ(MeasureText(-1, "A"), -1);
    EXPECT_EQ(MeasureText(7, "A"), -1);
}

// The default font is unsmoothed: only the text colour and the background
// appear, whatever the two are, and it has no outline.
TEST_F(TextTest, DefaultFontIsUnsmoothedWithoutOutline) {
    const uint32_t sky = ColorFromRgb(107, 198, 255);
    Fill(sky);
    DrawTextDefaultFont(400, 580, "Pyroskip - a game of our own making 0123", ColorBlack,
                        ColorBlack);
    FramebufferPixels();
    int text = 0;
    for (uint32_t p : framebuffer.pixels) {
        ASSERT_TRUE(p == sky || p == 0) << std::hex << p;
        text += p == 0;
    }
    EXPECT_GT(text, 100);
    Fill(0);
    DrawTextDefaultFont(10, 10, "Wm", ColorWhite, 0x0000FF);
    FramebufferPixels();
    for (uint32_t p : framebuffer.pixels) {
        ASSERT_TRUE(p == 0 || p == White) << std::hex << p;
    }
    // 16 pixels: the ink of "Wm" stays within the 16-pixel cell's reach.
    const Box drawn = BoxWhere([](uint32_t p) { return p == White; });
    EXPECT_GE(drawn.y0, 10);
    EXPECT_LT(drawn.y1, 10 + 16);
    EXPECT_EQ(MeasureText(DefaultFontHandle, "Wm"), 2 * MeasureText(DefaultFontHandle, "W"));
}

// Strokes grown by a disc: checked against the plain definition, every
// pixel the maximum of the source over the disc around it.
TEST(GlyphMask, DiscDilationMatchesTheDefinition) {
    const int width = 23;
    const int height = 19;
    std::vector<uint8_t> src(width * height, 0);
    for (int y = 4; y < 14; ++y) {
        for (int x = 5; x < 16; ++x) {
            src[y * width + x] = 255;  // a solid block with an interior
        }
    }
    src[2 * width + 20] = 90;  // a lone grey dot near the edge
    src[10 * width + 10] = 0;  // a hole inside the block
    src[13 * width + 9] = 130;
    for (const float radius : {1.0f, 2.5f, 4.0f}) {
        std::vector<uint8_t> out(src.size());
        DilateByDisc(src.data(), out.data(), width, height, radius);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint8_t best = 0;
                for (int sy = 0; sy < height; ++sy) {
                    for (int sx = 0; sx < width; ++sx) {
                        const float d2 = float((sx - x) * (sx - x) + (sy - y) * (sy - y));
                        if (d2 <= radius * radius) {
                            best = std::max(best, src[sy * width + sx]);
                        }
                    }
                }
                ASSERT_EQ(out[y * width + x], best) << radius << " at " << x << "," << y;
            }
        }
    }
}
}  // namespace
