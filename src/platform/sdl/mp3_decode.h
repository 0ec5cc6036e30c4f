// MP3 decoding of our own (dr_mp3, a public-domain decoder compiled in), so
// that a sound can be decoded on any thread: the mixer's MP3 loader holds the
// audio device's lock for the whole decode, which would stall the music
// already playing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Mp3Pcm {
    std::vector<int16_t> samples;  // interleaved
    int channels;
    int rate;
};

// Decodes every frame of `bytes` (a vetted stream, see sound_vetting.h).
// Encoder delay and padding written in a LAME tag are cut off, as libmpg123
// cuts them, so that a looped piece joins without a gap. False when no frame
// decodes.
bool DecodeMp3(const uint8_t* bytes, size_t size, Mp3Pcm* pcm);
