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

#include <cstdint>

// Title: four presses of right to level 5, up for the corridor display,
// then confirm with AUTO held.
extern const uint32_t LevelFiveScript[];
extern const int LevelFiveScriptLength;

constexpr const char* CpuChildOption = "--cpu-child";
// The game in the window as `mode` (title, play or paused) until SIGTERM.
int RunCpuChild(const char* mode);

constexpr const char* SoundChildOption = "--sound-child";
// `--audio-buffer=N` on the bench's command line: the sound device's buffer
// in sample frames for the sound benchmark; the game's default unless given.
constexpr const char* AudioBufferOption = "--audio-buffer=";
void SetSoundBenchBuffer(int frames);
// Presses on the title, each reported with the time to its sound, then a
// level-5 game whose underruns are reported; with the device's buffer
// `bufferFrames` (0: the setting's default).
int RunSoundChild(int bufferFrames);
