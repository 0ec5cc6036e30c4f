// Must not compile: the screens sit below the shell.
#include "shell.h"
