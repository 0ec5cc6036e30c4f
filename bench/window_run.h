// The worst-case frame presented through the real X11 window, on an Xvfb
// display of the bench's own: the bench starts Xvfb, then itself with
// --window-child, which runs the game's loop around the frame and reports
// every present.
#pragma once

constexpr const char* WindowChildOption = "--window-child";
// `--window-seconds=N` on the bench's command line; 50 unless given.
constexpr const char* WindowSecondsOption = "--window-seconds=";

void SetWindowSeconds(int seconds);
// The child's whole run, `frames` presents; its exit code.
int RunWindowChild(int frames);
