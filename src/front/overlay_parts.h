// The overlay's own drawing pieces, for the parts of it kept in files of
// their own.
#pragma once

#include <cstdint>
#include <string>

#include "front/overlay_text.h"
#include "platform.h"

// A key as the overlay names it: SDL's name in printable ASCII ("J", "Left";
// "key 1234", in the screen texts' language, for a name without glyphs
// everywhere).
std::string ShownKeyName(int32_t code);
// A pad button as the overlay names it in `language`: the names printed on
// pads stay, the directions are words.
std::string ShownPadButton(int32_t button, ScreenLanguage language);
