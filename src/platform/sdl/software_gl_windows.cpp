// Windows draws through Direct3D, which a graphics driver or Windows itself
// always accelerates well enough for one texture a frame.
#include "platform/sdl/backend.h"

bool OnlySoftwareGl(SDL_Window*) {
    return false;
}
