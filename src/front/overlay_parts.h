// The overlay's own drawing pieces, for the parts of it kept in files of
// their own.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/raster.h"

// A text in the 16-pixel default font, opaque where it inks.
void OverlayText(Framebuffer* picture, int x, int y, const std::string& text, uint32_t color);
// A key as the overlay names it: SDL's name in printable ASCII ("J", "Left";
// "key 1234" for a name without glyphs everywhere).
std::string ShownKeyName(int32_t code);
