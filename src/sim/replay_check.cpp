#include "sim/replay_check.h"

#include "platform/core/call_log.h"
#include "platform/core/random.h"
#include "platform/headless/headless.h"
#include "replay/frame_step.h"
#include "shell/shell.h"

void PlayReplayThrough(const Replay& replay, ReplayPlayer* player) {
    ResetRun();
    headless = {};
    // The trace counts the draws since the process began.
    RandomState state;
    SaveRandomState(&state);
    state.draws = 0;
    RestoreRandomState(state);
    callLog = nullptr;
    StartReplayPlayer(player, &replay);
    InitPlatform();
    StartUp();
    FrameStep step = ReplayStep(player);
    while (!ReplayOver(*player)) {
        StepFrame(&step);
        Present();
    }
    ShutdownPlatform();
}
