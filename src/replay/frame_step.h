// The frame every program plays, the window, the page and the runner alike:
// its input word taken from a source (the player's poll, a replay or a
// script), the game's frame on it, then the replay checked or the run
// recorded. Each program shows the frame (Present) when it wants the picture
// and answers its own messages around it.
#pragma once

#include <cstdint>
#include <vector>

#include "replay/input_words.h"
#include "replay/replay_run.h"

enum WordSource { WordFromPoll, WordFromReplay, WordFromScript };

struct FrameStep {
    WordSource source;
    ReplayPlayer* player;                // WordFromReplay: checked after each frame
    const std::vector<WordRun>* script;  // WordFromScript
    WordCursor cursor;
    ReplayRecorder* recorder;  // each frame recorded into it, when there is one
};

FrameStep PollStep(ReplayRecorder* recorder);
FrameStep ReplayStep(ReplayPlayer* player);
FrameStep ScriptStep(const std::vector<WordRun>* script);

// One frame, not yet shown. True on the frame a recorded game finished.
bool StepFrame(FrameStep* step);
