// The sounds' decoding, kept off start-up's path: a file is read and vetted
// when the game loads it, and decoded later, whole, on a thread of its own in
// the order of loading; a sound played before its turn is decoded there and
// then by the thread that plays it, and one the thread is decoding is waited
// for. Each slot is a sound handle.
#pragma once

#include "platform/sdl/sound_decode.h"

constexpr int MaxDecodedSounds = 5;

// `slot` is free; its bytes are decoded later.
void QueueSoundDecode(int slot, SoundBytes sound);

// Starts the thread that decodes what is queued (again after StopSoundDecodes).
void StartSoundDecodes();

// The sound of `slot`, decoded: null when its decode failed (its line is on
// stderr) or nothing was queued there.
Mix_Chunk* DecodedSound(int slot);

// Whether the sound of `slot` is decoded (or failed to be), without waiting.
bool SoundDecoded(int slot);

// Ends the thread, after the sound it is on; what it had not begun is left
// undecoded.
void StopSoundDecodes();

// Frees every sound, decoded or not, once nothing plays any of them.
void FreeDecodedSounds();
