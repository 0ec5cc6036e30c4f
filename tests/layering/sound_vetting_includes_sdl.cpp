// Must not compile: the sound vetting turns bytes into a verdict without SDL.
#include <SDL.h>
