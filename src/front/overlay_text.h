// Text in the overlay picture, in the 16-pixel default font.
#pragma once

#include <string>

#include "platform/core/raster.h"

// Text on an opaque box stays opaque: the text's drawing keeps colours only.
void OverlayText(Framebuffer* picture, int x, int y, const std::string& text, uint32_t color);
// The same, centred across the picture.
void CenteredText(Framebuffer* picture, int y, const std::string& text, uint32_t color);
