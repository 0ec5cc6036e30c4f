#include "sim/replay_check.h"

#include "platform/core/call_log.h"
#include "platform/core/random.h"
#include "platform/frame/frame_calls.h"
#include "platform/headless/headless.h"
#include "replay/frame_step.h"
#include "shell/shell.h"

void PlayReplayThrough(const Replay& replay, ReplayPlayer* player) {
    ResetRun();
    headless = {};
    ResetDrawCount();
    callLog = nullptr;
    StartReplayPlayer(player, &replay);
    InitPlatform();
    KeepFrameCalls(false);
    StartUp();
    FrameStep step = ReplayStep(player);
    // The verdict is known at the first checksum that differs.
    while (!ReplayOver(*player) && player->firstBadFrame < 0) {
        StepFrame(&step);
        Present();
    }
    // The platform is not shut down: the next replay's game asks for the same
    // fonts and gets them as they are, their glyphs already rendered.
    KeepFrameCalls(true);
}
