// What the window backend's files share: the window, the frame schedule, the
// pad, the mixer and the message state, each owned by one file.
#pragma once

#include <SDL.h>

#include "platform/core/pacer.h"
#include "platform/sdl/quiet_stderr.h"

// sdl_window.cpp: window, renderer and the streaming texture.
// False after one line on stderr naming the cause.
bool OpenWindow();
void CloseWindow();

// sdl_clock.cpp: the monotonic clock behind the frame schedule.
int64_t MonotonicNs();
void SleepNs(int64_t ns);
extern Pacer framePacer;
// After any long wait: the next frame is one frame from now.
void ReanchorFramePacer();

// sdl_input.cpp: the keyboard, and the first game pad, opened and replaced as
// pads come and go. Presses are kept until the next poll.
void OpenPads();
void HandleKeyDown(SDL_Scancode key);
void HandlePadButtonDown(SDL_JoystickID instanceId, int button);
void HandlePadAdded(int deviceIndex);
void HandlePadRemoved(SDL_JoystickID instanceId);
void ClosePads();

// sdl_sound.cpp: the mixer; without an audio device the game runs silent.
void OpenAudio();
void PauseAllSound();
void ResumeAllSound();
void CloseAudio();

// sdl_messages.cpp: the event pump. Returns at once while the window is
// active; otherwise handles events until it is active again or the end is
// requested.
void WaitWhileInactive();
