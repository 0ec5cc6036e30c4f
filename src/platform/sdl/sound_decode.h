// The game's sound loader: reads and vets a file, then decodes it whole into
// the mixer's output format. Decoding takes no lock of the mixer's, so it
// may run on any thread while the device plays. The audio device (or SDL's
// dummy audio driver) must be open.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Mix_Chunk;

// A file read and vetted, ready for decoding.
struct SoundBytes {
    std::string shown;  // the path, quoted for a message
    bool mp3;
    std::vector<uint8_t> bytes;
    size_t start;
    size_t size;
};

// False when the file cannot be read or is not a sound the game can use (see
// sound_vetting.h), after one line on stderr naming the file.
bool ReadSoundFile(const char* path, SoundBytes* sound);

// Null when the bytes do not decode to any sound, after one line on stderr
// naming the file. The chunk owns its samples: Mix_FreeChunk frees them.
Mix_Chunk* DecodeSoundBytes(const SoundBytes& sound);

// Both of the above.
Mix_Chunk* DecodeSoundFile(const char* path);
