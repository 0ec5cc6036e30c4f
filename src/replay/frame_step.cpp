/*
 * Plays one frame from the source a FrameStep names: it gets the input word, runs the game on it,
 * then checks or records the frame. A step does not own what it points to, so the player, script
 * or recorder must outlive it.
 */
#include "replay/frame_step.h"

#include "platform.h"
#include "shell/shell.h"

FrameStep PollStep(ReplayRecorder* recorder) {
    return {WordFromPoll, nullptr, nullptr, {0, 0}, recorder};
}

FrameStep ReplayStep(ReplayPlayer* player) {
    return {WordFromReplay, player, nullptr, {0, 0}, nullptr};
}

FrameStep ScriptStep(const std::vector<WordRun>* script) {
    return {WordFromScript, nullptr, script, {0, 0}, nullptr};
}

bool StepFrame(FrameStep* step) {
    PadBits word = 0;
    switch (step->source) {
        case WordFromPoll:
            word = PollInputWord();
            break;
        case WordFromReplay:
            word = NextReplayWord(step->player);
            break;
        case WordFromScript:
            word = NextWord(*step->script, &step->cursor);
            break;
    }
    // Taking the word draws nothing, so it changes no pixel of the frame.
    UpdateFrame(word);
    if (step->source == WordFromReplay) {
        CheckReplayFrame(step->player);
    }
    // Without a recorder the answer is false, even on the frame a game finishes.
    return step->recorder != nullptr && RecordFrame(step->recorder, word);
}
