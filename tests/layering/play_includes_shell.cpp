// Must not compile: play sits below the shell.
#include "shell.h"
