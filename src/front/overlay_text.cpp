/*
 * Draws overlay text and then mends its alpha: RenderText leaves the pixels it touched with alpha
 * 0, and OverlayText goes over the text's rectangle to make them opaque. CenteredText only works
 * out where the text starts.
 */
#include "front/overlay_text.h"

#include "front/layout.h"
#include "platform/text/text_render.h"

// What the text drew (never black) is made opaque again around it.
void OverlayText(Framebuffer* picture, int x, int y, const std::string& text, uint32_t color) {
    RenderText(*picture, DefaultFontHandle, x, y, text.c_str(), color, color);
    const int width = MeasureText(DefaultFontHandle, text.c_str());
    // The rectangle reaches a little beyond the measured text and is cut off at the picture's
    // edges.
    for (int row = y < 4 ? 0 : y - 4; row < y + 24 && row < ScreenHeight; ++row) {
        for (int column = x < 2 ? 0 : x - 2; column < x + width + 2 && column < ScreenWidth;
             ++column) {
            uint32_t& pixel = picture->pixels[row * ScreenWidth + column];
            // A pixel of 0 was not drawn on and stays transparent.
            if ((pixel >> 24) == 0 && pixel != 0) {
                pixel |= layout::Opaque;
            }
        }
    }
}

void CenteredText(Framebuffer* picture, int y, const std::string& text, uint32_t color) {
    const int width = MeasureText(DefaultFontHandle, text.c_str());
    // A text as wide as the screen or wider starts at the left edge, not at a negative x.
    OverlayText(picture, width > 0 && width < ScreenWidth ? (ScreenWidth - width) / 2 : 0, y, text,
                color);
}
