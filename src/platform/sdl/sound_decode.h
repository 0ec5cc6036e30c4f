// The game's sound loader: decodes a whole file into the mixer's output
// format. The audio device (or SDL's dummy audio driver) must be open.
#pragma once

struct Mix_Chunk;

// Null when the file cannot be read or decoded, or is not a sound the game
// can use (see sound_vetting.h), after one line on stderr naming the file.
Mix_Chunk* DecodeSoundFile(const char* path);
