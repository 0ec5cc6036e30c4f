// Must not compile: the window's calls around the game are the programs'
// and the front end's, never the game's.
#include "platform/window_api/window_api.h"
