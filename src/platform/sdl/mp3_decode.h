// MP3 decoding of our own (dr_mp3, a public-domain decoder compiled in), so
// that a sound can be decoded on any thread: the mixer's MP3 loader holds the
// audio device's lock for the whole decode, which would stall the music
// already playing.
#pragma once

#include <cstddef>
#include <cstdint>

struct Mp3Pcm {
    // Interleaved, in a buffer of SDL's allocator that the caller frees.
    int16_t* samples;
    size_t count;  // of all channels
    int channels;
    int rate;
};

// Decodes every frame of `bytes` (a vetted stream, see sound_vetting.h).
// Encoder delay and padding written in a LAME tag are cut off, as libmpg123
// cuts them, so that a looped piece joins without a gap. False, with nothing
// to free, when no frame decodes.
bool DecodeMp3(const uint8_t* bytes, size_t size, Mp3Pcm* pcm);
