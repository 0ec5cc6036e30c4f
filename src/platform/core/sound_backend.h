// What each backend does behind the logged sound calls, for a valid handle.
#pragma once

#include "platform.h"

void PlayVoice(int handle, SoundPlayMode mode);
void StopVoices(int handle);
