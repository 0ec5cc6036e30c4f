// The game's sound loader: decodes a whole file into the mixer's output
// format. The audio device (or SDL's dummy audio driver) must be open.
#pragma once

struct Mix_Chunk;

// Null when the file cannot be read or decoded, after one line on stderr
// naming the file.
Mix_Chunk* DecodeSoundFile(const char* path);
