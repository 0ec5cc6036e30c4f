// Must not compile: a backend sits below the game.
#include "shell.h"
