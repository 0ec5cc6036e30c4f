// The player's frames in the page, shared by its two sets of exports: the
// game's plays them (pyroskip_frame), the replays' records them from the
// start of the session on and says when a game finished.
#pragma once

#include "replay/frame_step.h"

struct PlayerFrames {
    FrameStep step;
    bool gameFinished;  // on the last frame played
};

extern PlayerFrames playerFrames;
