#include "paced_frames.h"

#include "platform.h"
#include "platform/sdl/backend.h"
#include "present_log.h"
#include "worst_frame.h"

void RunPacedWorstFrames(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        // Putting the frame back is the bench's, not the game's: it comes
        // before the poll that starts the game's input latency.
        RestoreWorstFrame();
        MarkInputPoll(MonotonicNs());
        HandleMessages();
        EscapeHeld();
        PollInputWord();
        RunWorstFrame();
        // The same picture again would not be presented again: one pixel
        // that differs from frame to frame keeps every present.
        DrawFilledBox(0, 0, 1, 1, frame % 2 == 0 ? ColorWhite : ColorBlack);
        Present();
    }
}
