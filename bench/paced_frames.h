// The game's loop around the worst-case frame, as the window runs it: the
// event pump and the input poll, the frame, the present with its wait.
#pragma once

// Needs ReachWorstFrame done. Every present is in the present log when it
// is recording. The first present after a pause of the loop is a stall, after
// which the schedule starts afresh: warm up before recording.
void RunPacedWorstFrames(int frames);
