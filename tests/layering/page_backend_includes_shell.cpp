// Must not compile: the browser backend sits below the game, whose exports
// to the page live beside the other programs' mains.
#include "shell.h"
