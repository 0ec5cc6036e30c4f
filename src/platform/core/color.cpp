/*
 * Packs three components into 0xRRGGBB; a component of -1 becomes 255.
 */
#include "platform.h"

Color ColorFromRgb(int red, int green, int blue) {
    return (static_cast<Color>(red & 0xFF) << 16) | (static_cast<Color>(green & 0xFF) << 8) |
           static_cast<Color>(blue & 0xFF);
}
