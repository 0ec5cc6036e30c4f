// The game in the browser page: the exports through which the page's script
// (host.js) starts it and runs its frames, as the desktop's main is the
// window's program. The backend's own exports are in
// src/platform/web/page_backend.cpp, the replays' in replay_exports.cpp.
#include <cstdint>

#include "front/front.h"
#include "front/prompts.h"
#include "platform/web/page.h"
#include "player_frames.h"
#include "shell.h"

PlayerFrames playerFrames = {PollStep(nullptr), false};

namespace {

bool started = false;

}  // namespace

extern "C" {

// Starts the game with `seed` (the page takes it from its clock); the title
// music is asked for at once. Calls after the first do nothing.
PYROSKIP_EXPORT("pyroskip_start") void PyroskipStart(uint32_t seed) {
    if (started) {
        return;
    }
    started = true;
    StartPage(seed);
    StartUp();
}

// One game frame with the input word `bits`: the player's poll.
PYROSKIP_EXPORT("pyroskip_frame") void PyroskipFrame(uint32_t bits) {
    SetPageInputWord(bits);
    playerFrames.gameFinished = StepFrame(&playerFrames.step);
    ReportFrontScreen(&frontEnd, currentScreen == Title);
    FollowResultScreen(&frontEnd, currentScreen == GameOver || currentScreen == GameClear);
    Present();
}

// The current screen (title 0, play 1, game over 2, game clear 3): the page
// shows its title-only touch buttons by it, and its tests read it.
PYROSKIP_EXPORT("pyroskip_screen") int PyroskipScreen() {
    return currentScreen;
}

}  // extern "C"
