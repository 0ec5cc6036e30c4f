/*
 * Vets a sound file's bytes before they are decoded, answering null for a sound it accepts or a
 * fixed text saying why not. The name's ending picks the format, which sends the bytes to a walk
 * over WAVE chunks or over MP3 frames. Both walks measure what is left before they read, and add
 * up the playing time to hold it to MaxSoundSeconds. The WAVE walk also writes into the buffer, so
 * the decoder must be given that same buffer afterwards.
 */
#include "platform/sdl/sound_file_check.h"

#include <cstdio>
#include <cstring>

namespace {

// Starts from the last byte, the most significant: 0x44 0xAC with size 2 gives 0xAC44, or 44100.
// The result holds at most four bytes.
uint32_t LittleEndian(const uint8_t* p, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | p[i];
    }
    return value;
}

void PutLittleEndian32(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

const char* TooLong() {
    // Static because the caller keeps the pointer after the return; each call writes the same
    // text.
    static char reason[64];
    std::snprintf(reason, sizeof reason, "it lasts longer than %u s", MaxSoundSeconds);
    return reason;
}

// ---- PCM WAVE -------------------------------------------------------------------

struct WaveFormat {
    uint16_t tag;
    uint16_t channels;
    uint32_t rate;
    uint16_t blockAlign;
    uint16_t bits;
};

const char* CheckWaveFormat(const WaveFormat& f) {
    if (f.tag != 1) {
        return "not PCM";
    }
    if (f.channels < 1 || f.channels > 2) {
        return "not mono or stereo";
    }
    if (f.rate < 8000 || f.rate > 192000) {
        return "sample rate outside 8000..192000 Hz";
    }
    if (f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32) {
        return "not 8, 16, 24 or 32 bits a sample";
    }
    // For 16-bit stereo this wants 2 * 16 / 8 = 4. Passing it also means blockAlign is at least 1,
    // so CheckWave can divide by it.
    if (f.blockAlign != f.channels * f.bits / 8) {
        return "block size does not match its channels and bits";
    }
    return nullptr;
}

// Walks the chunks as SDL's loader does (two-byte aligned, the first data
// chunk ends the walk) so that both read the same format and samples.
const char* CheckWave(uint8_t* bytes, size_t size) {
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        return "not a WAVE file (no RIFF/WAVE header)";
    }
    // The RIFF size leaves out its own eight-byte header. The test above keeps the subtraction
    // from wrapping.
    PutLittleEndian32(bytes + 4, static_cast<uint32_t>(size - 8));
    WaveFormat format = {};
    bool haveFormat = false;
    size_t pos = 12;
    // Needs pos <= size, or the unsigned difference would wrap; the checks at the end of the loop
    // keep that true.
    while (size - pos >= 8) {
        const uint8_t* id = bytes + pos;
        const uint64_t length = LittleEndian(bytes + pos + 4, 4);
        const size_t body = pos + 8;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (haveFormat) {
                return "two format chunks";
            }
            // Both the claimed length and the bytes present must cover the 16 bytes read below;
            // anything further in the chunk is ignored.
            if (length < 16 || size - body < 16) {
                return "format chunk too short";
            }
            const uint8_t* f = bytes + body;
            format = {static_cast<uint16_t>(LittleEndian(f, 2)),
                      static_cast<uint16_t>(LittleEndian(f + 2, 2)), LittleEndian(f + 4, 4),
                      static_cast<uint16_t>(LittleEndian(f + 12, 2)),
                      static_cast<uint16_t>(LittleEndian(f + 14, 2))};
            if (const char* problem = CheckWaveFormat(format)) {
                return problem;
            }
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!haveFormat) {
                return "data chunk before the format chunk";
            }
            // A claim of 4000000000 with 1000 bytes left becomes 1000.
            const uint64_t held = length < size - body ? length : size - body;
            PutLittleEndian32(bytes + pos + 4, static_cast<uint32_t>(held));
            // Only whole frames count: 10 bytes at 4 a frame make 2, and 3 bytes make none and are
            // refused.
            const uint64_t frames = held / format.blockAlign;
            if (frames == 0) {
                return "no sound in it";
            }
            if (frames > uint64_t{MaxSoundSeconds} * format.rate) {
                return TooLong();
            }
            return nullptr;
        }
        if (length > size - body) {
            break;
        }
        // An odd chunk is followed by a padding byte: a body at 20 of length 5 puts the next chunk
        // at 26. When the file ends without that byte, pos lands one past size, which the next
        // test catches.
        pos = body + length + (length & 1);
        if (pos > size) {
            break;
        }
    }
    return haveFormat ? "no data chunk" : "no format chunk";
}

// ---- MP3 ------------------------------------------------------------------------

struct FrameHeader {
    // Length of the whole frame, header included, so adding it to a frame's position gives the
    // next one.
    uint32_t bytes;
    uint32_t samples;
    uint32_t rate;
};

// An MPEG audio layer III frame header, of MPEG-1, 2 or 2.5; false for
// anything else, free-format bit rates included.
bool ReadFrameHeader(const uint8_t* p, FrameHeader* header) {
    static const uint16_t Mpeg1Kbps[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                           112, 128, 160, 192, 224, 256, 320, 0};
    static const uint16_t Mpeg2Kbps[16] = {0,  8,  16, 24,  32,  40,  48,  56,
                                           64, 80, 96, 112, 128, 144, 160, 0};
    static const uint32_t Mpeg1Rates[3] = {44100, 48000, 32000};
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) {
        return false;
    }
    const int version = (p[1] >> 3) & 3;  // 0 MPEG-2.5, 1 reserved, 2 MPEG-2, 3 MPEG-1
    const int layer = (p[1] >> 1) & 3;    // 1 is layer III
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    // Also keeps rateIndex inside the three-entry rate table, and the zero bit rates from being
    // used.
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
        return false;
    }
    const bool mpeg1 = version == 3;
    const uint32_t bitsPerSecond = 1000u * (mpeg1 ? Mpeg1Kbps : Mpeg2Kbps)[bitrateIndex];
    // MPEG-2 halves the MPEG-1 rate and MPEG-2.5 quarters it: 44100, 22050, 11025.
    header->rate = Mpeg1Rates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    header->samples = mpeg1 ? 1152 : 576;
    // The last term is the padding byte. At 128 kbit/s and 44100 Hz, 144 * 128000 / 44100 gives
    // 417, or 418 with padding.
    header->bytes = header->samples / 8 * bitsPerSecond / header->rate + ((p[2] >> 1) & 1);
    return true;
}

// Only an unbroken run of frames from the start (after an ID3v2 tag) to the
// end (before an ID3v1 tag) is taken, so that the decoder cannot find more
// sound than the frames counted here. The last frame may be cut short.
const char* CheckMp3(const uint8_t* bytes, size_t size) {
    size_t pos = 0;
    if (size >= 10 && std::memcmp(bytes, "ID3", 3) == 0) {
        if ((bytes[6] | bytes[7] | bytes[8] | bytes[9]) & 0x80) {
            return "broken ID3 tag";
        }
        // Each size byte carries seven bits, so 0, 0, 2, 1 means 2 * 128 + 1 = 257. The size
        // leaves out the ten-byte header and the optional ten-byte footer, so the frames start at
        // 267 or 277.
        const size_t tagSize = (size_t{bytes[6]} << 21) | (size_t{bytes[7]} << 14) |
                               (size_t{bytes[8]} << 7) | bytes[9];
        pos = 10 + tagSize + ((bytes[5] & 0x10) ? 10 : 0);
        if (pos >= size) {
            return "nothing after its ID3 tag";
        }
    } else if (size < 4 || bytes[0] != 0xFF || (bytes[1] & 0xFE) != 0xFA) {
        // Without a tag the mixer knows an MP3 only by an MPEG-1 layer III frame.
        return "not an MP3 file (no ID3 tag or MPEG audio frame at its start)";
    }
    uint64_t samples = 0;
    uint32_t rate = 0;
    while (size - pos >= 4) {
        if (size - pos == 128 && std::memcmp(bytes + pos, "TAG", 3) == 0) {
            break;
        }
        FrameHeader header;
        if (!ReadFrameHeader(bytes + pos, &header)) {
            return samples == 0 ? "no MPEG audio frame after its ID3 tag"
                                : "bytes that are not MPEG audio frames";
        }
        // One rate throughout lets the sample total be turned into a length after the loop.
        if (rate != 0 && header.rate != rate) {
            return "its sample rate changes";
        }
        rate = header.rate;
        samples += header.samples;
        // The frame's samples are already added, so a last frame that is cut short counts in full.
        if (header.bytes >= size - pos) {
            break;
        }
        pos += header.bytes;
    }
    // Reached when fewer than four bytes, or just an ID3v1 tag, follow the ID3v2 tag.
    if (samples == 0) {
        return "no MPEG audio frame";
    }
    // At 44100 Hz the limit is 5292000 samples: 4593 frames of 1152 pass and 4594 do not.
    if (samples > uint64_t{MaxSoundSeconds} * rate) {
        return TooLong();
    }
    return nullptr;
}

}  // namespace

SoundFormat SoundFormatOfName(const char* path) {
    const size_t length = std::strlen(path);
    char ending[5] = {};
    // A name shorter than four characters leaves the ending empty, which matches neither format.
    // Only ASCII capitals are lowered, so the locale has no say.
    for (size_t i = 0; i < 4 && length >= 4; ++i) {
        const char c = path[length - 4 + i];
        ending[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    if (std::strcmp(ending, ".wav") == 0) {
        return SoundFormat::Wave;
    }
    if (std::strcmp(ending, ".mp3") == 0) {
        return SoundFormat::Mp3;
    }
    return SoundFormat::Unknown;
}

const char* CheckSoundBytes(SoundFormat format, uint8_t* bytes, size_t size) {
    switch (format) {
        case SoundFormat::Wave:
            return CheckWave(bytes, size);
        case SoundFormat::Mp3:
            return CheckMp3(bytes, size);
        case SoundFormat::Unknown:
            break;
    }
    return "not named .wav or .mp3";
}
