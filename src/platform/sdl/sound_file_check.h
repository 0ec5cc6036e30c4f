// What the sound loader lets a decoder see: the two formats the game ships,
// told by the file's first bytes, at sizes and lengths that fit its sounds.
// The mixer would otherwise take any bytes for some format it knows (a tracker
// module, say) and decode whatever length they claim.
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

// Null when the bytes are a sound of that format fit to decode, else why not.
// A WAVE file's RIFF and data sizes are rewritten to what the bytes hold, so
// that the decoder never sizes a buffer from a claim.
const char* CheckSoundBytes(SoundFormat format, uint8_t* bytes, size_t size);
