// The browser build draws text from glyphs baked ahead. Every character the
// game draws is in them (the long games against the native runner prove
// that); a character that is not must be caught, never silently skipped.
// Built for WebAssembly only; exit status 1 on any fault.
#include <cstdio>

#include "platform.h"
#include "platform/text_baked/baked_font.h"

namespace {

int faults = 0;
int checks = 0;

void Check(bool ok, const char* what) {
    ++checks;
    if (!ok) {
        std::printf("fault: %s\n", what);
        ++faults;
    }
}

}  // namespace

int main() {
    const int large = CreateFontHandle("a", 50, 4, 0x23);
    const int huge = CreateFontHandle("b", 160, 9, 0x23);
    Check(large >= 0 && huge >= 0, "the game's two fonts open from the baked glyphs");
    Check(CreateFontHandle("c", 24, 4, 0x23) == -1, "a font that was never baked does not open");

    const FontRef largeRef = {large, "large"};
    DrawTextWithFont(0, 350, "Z押してスタート", ColorWhite, largeRef, ColorBlack);
    DrawTextWithFont(0, 100, "GAMEOVER", ColorWhite, {huge, "huge"}, ColorBlack);
    DrawTextDefaultFont(400, 580, "Pyroskip - a game of our own making", ColorBlack, ColorBlack);
    FramebufferPixels();
    Check(UnbakedGlyphRequests() == 0, "the game's texts need no glyph that was not baked");

    // 50 pixels, outline included: three characters of one width each.
    const int three = MeasureFormattedIntWithFont(largeRef, "%d", 123);
    Check(three > 0 && three % 3 == 0, "digits have one width");
    const int withUnbaked = MeasureFormattedIntWithFont(largeRef, "1漢%d", 3);
    Check(UnbakedGlyphRequests() == 1, "a character that was not baked is caught");
    Check(withUnbaked == three * 2 / 3, "and takes no room");
    DrawTextWithFont(0, 0, "漢", ColorWhite, largeRef, ColorBlack);
    FramebufferPixels();
    Check(UnbakedGlyphRequests() == 2, "drawing it is caught too");

    std::printf("%d passed, %d failed\n", checks - faults, faults);
    return faults == 0 ? 0 : 1;
}
