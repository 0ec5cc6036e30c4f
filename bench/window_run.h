// The worst-case frame presented through the real X11 window, on an Xvfb
// display of the bench's own: the bench starts Xvfb, then itself with
// --window-child, which runs the game's loop around the frame and reports
// every present.
#pragma once

#include <sys/types.h>

constexpr const char* WindowChildOption = "--window-child";
// `--window-seconds=N` on the bench's command line; 50 unless given.
constexpr const char* WindowSecondsOption = "--window-seconds=";

void SetWindowSeconds(int seconds);
// The child's whole run, `frames` presents; its exit code.
int RunWindowChild(int frames);

// Xvfb on a free display of its own choosing: the display number, or -1.
int StartXvfb(pid_t* xvfb);
// The bench itself as `option argument` on that display with the dummy audio
// driver; its stdout is `out`.
bool SpawnBenchChild(int display, const char* option, const char* argument, pid_t* pid, int* out);

constexpr const char* CpuChildOption = "--cpu-child";
// The game in the window as `mode` (title, play or paused) until SIGTERM.
int RunCpuChild(const char* mode);
