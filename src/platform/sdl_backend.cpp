// Placeholder until the window backend lands.
#include "platform/platform.h"
#include "platform/sound_backend.h"

// Nothing is set up, so each call below returns a constant or does nothing, whatever its
// arguments.
int InitPlatform() { return -1; }
void ShutdownPlatform() {}
int HandleMessages() { return -1; }
void Present() {}
int MillisecondClock() { return 0; }
uint32_t StartupSeedValue() { return 0; }
int LoadSoundHandle(const char*, int) { return -1; }
uint32_t PollPadBits() { return 0; }
// The one input that reads as active; PollPadBits reports none.
bool EscapeHeld() { return true; }
void PlayVoice(int, SoundPlayMode) {}
void StopVoices(int) {}
