// What the window backend's files share: the window, the frame schedule, the
// pad, the mixer and the message state, each owned by one file.
#pragma once

#include <SDL.h>

#include "front/settings.h"
#include "platform/core/pacer.h"
#include "platform/sdl/quiet_stderr.h"
#include "platform/window_api/window_api.h"

// window.cpp: window, renderer and the streaming texture.
// False after one line on stderr naming the cause.
bool OpenWindow();
void CloseWindow();
// Shows the last frame again, with the front end's overlay.
void RepaintWindow();
void SetFullscreen(bool on);
// Whether the window fills the screen; `unopened` while there is no window.
bool WindowFullscreen(bool unopened);

// The next frame is presented even if its picture has not changed: the
// window needs drawing again (uncovered, resized, switched).
void PresentNextFrame();

// software_gl_posix.cpp / software_gl_windows.cpp: true when OpenGL in the
// window could only be drawn by the processor.
bool OnlySoftwareGl(SDL_Window* window);

// view.cpp: the picture scaled into the window, and the front end's
// overlay picture over it at the same scale while it shows anything.
void ShowPicture(SDL_Renderer* renderer, SDL_Texture* picture);
// The picture's pixel at a window point; false off the picture.
bool PictureAt(int windowX, int windowY, int* x, int* y);
// True when the overlay differs from what the window last showed.
bool OverlayChanged();
void CloseView();

// wait_clock_posix.cpp / wait_clock_windows.cpp: the monotonic clock behind
// the frame schedule, and sleeping until it reads a given time.
int64_t MonotonicNs();
void SleepUntilNs(int64_t targetNs);

// clock.cpp: the frame schedule.
extern Pacer framePacer;
// After any long wait: the next frame is one frame from now.
void ReanchorFramePacer();
// What InitPlatform seeds the generator with: the clock, or a replay's seed.
uint32_t PlatformStartSeed();

// input.cpp: the keyboard, and the first game pad, opened and replaced as
// pads come and go. Presses are kept until the next poll; presses made while
// the game stands still are not the game's.
void OpenPads();
// `frontTookIt`: the front end took the key (an Escape that went back).
void HandleKeyDown(SDL_Scancode key, bool standingStill, bool frontTookIt);
void HandleKeyUp(SDL_Scancode key);
void HandlePadButtonDown(SDL_JoystickID instanceId, int button, bool standingStill);
// When the game goes on: what went down while it stood still and is still
// held stays out of the input word until it is let go.
void SwallowStandstillPresses();
// True for the pad whose inputs the game reads.
bool IsGamePad(SDL_JoystickID instanceId);
void HandlePadAdded(int deviceIndex);
void HandlePadRemoved(SDL_JoystickID instanceId);
void ClosePads();

// data_path_posix.cpp / data_path_windows.cpp: the first of the working
// directory and the installed data directory (Windows: the executable's
// folder) that has `relative`, as a path in `found`; false when neither has
// it.
bool FindDataFile(const char* relative, char* found, size_t size);
// Where FindDataFile looked for `relative`, for the line that says it found
// nothing: "neither A nor B exists", with both paths in full.
void DescribeDataFilePlaces(const char* relative, char* text, size_t size);

// sound.cpp: the mixer; without an audio device the game runs silent.
void OpenAudio();
// The decoding of the sounds not played yet, begun behind the first play
// (start-up's title music) or the first frame, whichever comes first.
void BeginSoundDecodes();
// Both fade over a few milliseconds instead of cutting the sound.
void PauseAllSound();
void ResumeAllSound();
// Silence that lets every sound run on, so the music keeps its place.
void ToggleMute();
bool SoundMuted();
// 0..100 % each; looping sounds are the music. A change is heard from the
// next mix on: the menu makes it while the sound stands still, and the
// sound fades back in when the game goes on.
void SetSoundVolumes(int music, int effects);
// Silence at once, and sound again with a fade: a replay's run-up is played
// unheard.
void SetSoundSilent(bool silent);
// The device as opened: its rate (0 without one), the sample frames it takes
// at a time (0 until it took the first), and how often the mixer came too
// late for it.
struct AudioFacts {
    int rate;
    int bufferFrames;
    int underruns;
};
AudioFacts SoundDeviceFacts();
void CloseAudio();

// messages.cpp: the event pump (HandleMessages), and the standstill the
// program's loop serves while the game stands still.
// A platform started again starts with no request to end, no pause and no
// mute mark.
void ResetEventPump();
// The player's own pause (P or the pad's Start), which the game never sees:
// it stands still as in the background, under the pause menu.
bool GamePaused();
// Paused, in the records view or in the background: no frame may run.
bool WindowStandingStill();
// One step of a standstill: a short sleep, then the events. -1 once the end
// is requested. When the game may go on again, what was pressed meanwhile
// stays out of its input and the frame schedule starts afresh.
int ServeStandstillStep();
