// Playing a replay through in this process on the headless backend, as the
// runner's --verify does, with no output: for a server that checks replays
// it was sent. The game's records are the process's own, so one replay is
// played at a time.
#pragma once

#include "replay/replay_file.h"
#include "replay/replay_run.h"

// Plays `replay` to its end from the state a fresh process has; the player
// then holds the checksums' verdict (play stops at the first that differs)
// and the games it saw. Nothing is drawn, and the fonts and the glyphs they
// rendered stay open for the next replay: a check needs the rules and the
// checksums, not the pictures.
void PlayReplayThrough(const Replay& replay, ReplayPlayer* player);
