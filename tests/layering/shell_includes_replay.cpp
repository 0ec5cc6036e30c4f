// Must not compile: the game sits below its replays.
#include "replay/replay_file.h"
