// Compiles: a play file may include the platform API and play's own headers.
#include "platform.h"
#include "play_state.h"

int LayeringProbe() {
    return ScreenWidth + static_cast<int>(sizeof(PlayState));
}
