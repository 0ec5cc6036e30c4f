// Libraries under us print their own complaints to stderr while probing for a
// display or an audio device, or while decoding a damaged MP3; the player gets
// our one line instead.
#pragma once

// Sends stderr to the null device; returns what RestoreStderr needs.
int SilenceStderr();
void RestoreStderr(int saved);
