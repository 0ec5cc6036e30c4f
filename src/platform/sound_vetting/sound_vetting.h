// What the sound loader lets a decoder see of a file: the two formats the
// game ships, told by the file's first bytes, at sizes and lengths that fit
// its sounds, and of those only the part that was checked. The mixer would
// otherwise take any bytes for some format it knows (a tracker module, say),
// decode whatever length they claim, and trust the sizes inside a tag.
// Bytes in, a verdict out: no decoder, device or file is touched here.
#pragma once

#include <cstddef>
#include <cstdint>

// Twelve times our largest file (684 KB): room for the longest sound below at
// MP3's highest bit rate (320 kbit/s: 4.8 MB) with an ID3 tag of cover art.
constexpr size_t MaxSoundFileBytes = 8 * 1024 * 1024;
// Our longest sound lasts 43 s. Two minutes decode to 21 MB in the mixer's
// format, in about a second at worst (a low rate to resample).
constexpr uint32_t MaxSoundSeconds = 120;

enum class SoundFormat { Wave, Mp3, Unknown };

// From the name's ending: ".wav" or ".mp3", in any case.
SoundFormat SoundFormatOfName(const char* path);

struct SoundVerdict {
    // Null when the sound may be decoded, else why not.
    const char* problem;
    // What the decoder gets: bytes[start, start + size).
    size_t start;
    size_t size;
    // How long the sound is, as counted here: the decoder must not find more.
    uint64_t sampleFrames;
    uint32_t rate;
};

// Rewrites the bytes the decoder will see so that it never sizes a buffer
// from a claim: a WAVE file's RIFF and data sizes become what the bytes hold,
// and an MP3's tags are left out (the frames keep a tag header of ours, empty,
// where the mixer needs one to know an MP3).
SoundVerdict VetSoundBytes(SoundFormat format, uint8_t* bytes, size_t size);
