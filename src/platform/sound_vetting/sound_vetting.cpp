#include "platform/sound_vetting/sound_vetting.h"

#include <cstdio>
#include <cstring>

namespace {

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
    static char reason[64];
    std::snprintf(reason, sizeof reason, "it lasts longer than %u s", MaxSoundSeconds);
    return reason;
}

SoundVerdict Refused(const char* problem) {
    return {problem, 0, 0, 0, 0};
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
    if (f.blockAlign != f.channels * f.bits / 8) {
        return "block size does not match its channels and bits";
    }
    return nullptr;
}

// Walks the chunks as SDL's loader does (two-byte aligned, the first data
// chunk ends the walk) so that both read the same format and samples. The
// decoder gets the file up to the end of the samples it holds.
SoundVerdict VetWave(uint8_t* bytes, size_t size) {
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        return Refused("not a WAVE file (no RIFF/WAVE header)");
    }
    WaveFormat format = {};
    bool haveFormat = false;
    size_t pos = 12;
    while (size - pos >= 8) {
        const uint8_t* id = bytes + pos;
        const uint64_t length = LittleEndian(bytes + pos + 4, 4);
        const size_t body = pos + 8;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (haveFormat) {
                return Refused("two format chunks");
            }
            if (length < 16 || size - body < 16) {
                return Refused("format chunk too short");
            }
            const uint8_t* f = bytes + body;
            format = {static_cast<uint16_t>(LittleEndian(f, 2)),
                      static_cast<uint16_t>(LittleEndian(f + 2, 2)), LittleEndian(f + 4, 4),
                      static_cast<uint16_t>(LittleEndian(f + 12, 2)),
                      static_cast<uint16_t>(LittleEndian(f + 14, 2))};
            if (const char* problem = CheckWaveFormat(format)) {
                return Refused(problem);
            }
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!haveFormat) {
                return Refused("data chunk before the format chunk");
            }
            const uint64_t held = length < size - body ? length : size - body;
            const uint64_t frames = held / format.blockAlign;
            if (frames == 0) {
                return Refused("no sound in it");
            }
            if (frames > uint64_t{MaxSoundSeconds} * format.rate) {
                return Refused(TooLong());
            }
            const size_t end = body + static_cast<size_t>(held);
            PutLittleEndian32(bytes + 4, static_cast<uint32_t>(end - 8));
            PutLittleEndian32(bytes + pos + 4, static_cast<uint32_t>(held));
            return {nullptr, 0, end, frames, format.rate};
        }
        if (length > size - body) {
            break;
        }
        pos = body + length + (length & 1);
        if (pos > size) {
            break;
        }
    }
    return Refused(haveFormat ? "no data chunk" : "no format chunk");
}

// ---- MP3 ------------------------------------------------------------------------

struct FrameHeader {
    uint32_t bytes;
    uint32_t samples;
    uint32_t rate;
    bool mono;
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
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
        return false;
    }
    const bool mpeg1 = version == 3;
    const uint32_t bitsPerSecond = 1000u * (mpeg1 ? Mpeg1Kbps : Mpeg2Kbps)[bitrateIndex];
    header->rate = Mpeg1Rates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    header->samples = mpeg1 ? 1152 : 576;
    header->bytes = header->samples / 8 * bitsPerSecond / header->rate + ((p[2] >> 1) & 1);
    header->mono = (p[3] >> 6) == 3;
    return true;
}

uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

uint32_t Syncsafe(const uint8_t* p) {
    return uint32_t{p[0]} << 21 | uint32_t{p[1]} << 14 | uint32_t{p[2]} << 7 | p[3];
}

bool IsSyncsafe(const uint8_t* p) {
    return ((p[0] | p[1] | p[2] | p[3]) & 0x80) == 0;
}

bool IsFrameIdCharacter(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The frames of a tag's body, each named and sized to fit in what is left of
// it, then nothing but padding of zeros.
bool Id3FramesFitTheTag(const uint8_t* body, size_t bodySize, uint8_t version, uint8_t flags) {
    size_t pos = 0;
    if (version >= 3 && (flags & 0x40) != 0) {
        pos = version == 3 ? 4 + BigEndian32(body) : Syncsafe(body);
    }
    const size_t idSize = version == 2 ? 3 : 4;
    const size_t headerSize = version == 2 ? 6 : 10;
    while (bodySize - pos >= headerSize && body[pos] != 0) {
        const uint8_t* frame = body + pos;
        for (size_t i = 0; i < idSize; ++i) {
            if (!IsFrameIdCharacter(frame[i])) {
                return false;
            }
        }
        uint64_t frameSize;
        if (version == 2) {
            frameSize = uint32_t{frame[3]} << 16 | uint32_t{frame[4]} << 8 | frame[5];
        } else if (version == 3) {
            frameSize = BigEndian32(frame + 4);
        } else {
            if (!IsSyncsafe(frame + 4)) {
                return false;
            }
            frameSize = Syncsafe(frame + 4);
        }
        if (frameSize > bodySize - pos - headerSize) {
            return false;
        }
        pos += headerSize + static_cast<size_t>(frameSize);
    }
    for (; pos < bodySize; ++pos) {
        if (body[pos] != 0) {
            return false;
        }
    }
    return true;
}

// An ID3v2 tag at the start of the file (size >= 10), of a version we know
// and consistent with itself and the file: null and where it ends, else why
// not. Its frames are never read: the decoder does not get them.
const char* SkipId3Tag(const uint8_t* bytes, size_t size, size_t* end) {
    const uint8_t version = bytes[3];
    const uint8_t revision = bytes[4];
    const uint8_t flags = bytes[5];
    if (version < 2 || version > 4 || revision == 0xFF) {
        return "ID3 tag of an unknown version";
    }
    // 2.2: unsynchronisation, compression; 2.3: and an extended header and
    // the experimental mark; 2.4: and a footer.
    static const uint8_t KnownFlags[5] = {0, 0, 0xC0, 0xE0, 0xF0};
    if ((flags & ~KnownFlags[version]) != 0 || !IsSyncsafe(bytes + 6)) {
        return "broken ID3 tag";
    }
    const size_t tagSize = Syncsafe(bytes + 6);
    const bool footer = (flags & 0x10) != 0;
    *end = 10 + tagSize + (footer ? 10 : 0);
    if (*end >= size) {
        return "nothing after its ID3 tag";
    }
    if (footer) {
        const uint8_t* foot = bytes + 10 + tagSize;
        if (std::memcmp(foot, "3DI", 3) != 0 || std::memcmp(foot + 3, bytes + 3, 7) != 0) {
            return "broken ID3 tag";
        }
    }
    if (version >= 3 && (flags & 0x40) != 0) {
        // 2.3 counts the extended header's size without its own four bytes,
        // 2.4 with them, in syncsafe digits.
        const uint8_t* extended = bytes + 10;
        const bool fits =
            tagSize >= 6 &&
            (version == 3 ? (BigEndian32(extended) == 6 || BigEndian32(extended) == 10) &&
                                BigEndian32(extended) + 4 <= tagSize
                          : IsSyncsafe(extended) && Syncsafe(extended) >= 6 &&
                                Syncsafe(extended) <= tagSize);
        if (!fits) {
            return "broken ID3 tag";
        }
    }
    // Tag-wide unsynchronisation before 2.4 hides the frames' true layout,
    // and 2.2's compression has no defined form: such frames are not walked.
    const bool framesReadable = version == 4 || (flags & 0x80) == 0;
    if (framesReadable && !Id3FramesFitTheTag(bytes + 10, tagSize, version, flags)) {
        return "ID3 tag frames that do not fit in it";
    }
    return nullptr;
}

// Only an unbroken run of whole frames from the start (after an ID3v2 tag)
// to the end (before an ID3v1 tag) is taken, and the decoder gets only those
// frames, so that it cannot find more sound than the frames counted here, nor
// read a tag.
SoundVerdict VetMp3(uint8_t* bytes, size_t size) {
    size_t pos = 0;
    const bool tagged = size >= 10 && std::memcmp(bytes, "ID3", 3) == 0;
    if (tagged) {
        if (const char* problem = SkipId3Tag(bytes, size, &pos)) {
            return Refused(problem);
        }
    } else if (size < 4 || bytes[0] != 0xFF || (bytes[1] & 0xFE) != 0xFA) {
        // Without a tag the mixer knows an MP3 only by an MPEG-1 layer III frame.
        return Refused("not an MP3 file (no ID3 tag or MPEG audio frame at its start)");
    }
    const size_t first = pos;
    uint64_t samples = 0;
    uint32_t rate = 0;
    bool mono = false;
    while (size - pos >= 4) {
        if (size - pos == 128 && std::memcmp(bytes + pos, "TAG", 3) == 0) {
            break;
        }
        FrameHeader header;
        if (!ReadFrameHeader(bytes + pos, &header)) {
            return Refused(samples == 0 && tagged ? "no MPEG audio frame after its ID3 tag"
                                                  : "bytes that are not MPEG audio frames");
        }
        if (rate != 0 && header.rate != rate) {
            return Refused("its sample rate changes");
        }
        // The decoder takes a frame whose next one turns mono to stereo, or
        // back, for a false start and looks for frames inside it instead.
        if (samples != 0 && header.mono != mono) {
            return Refused("it changes between mono and stereo");
        }
        // A last frame cut short is left out.
        if (header.bytes > size - pos) {
            break;
        }
        rate = header.rate;
        mono = header.mono;
        samples += header.samples;
        pos += header.bytes;
    }
    if (samples == 0) {
        return Refused("no MPEG audio frame");
    }
    if (samples > uint64_t{MaxSoundSeconds} * rate) {
        return Refused(TooLong());
    }
    size_t start = first;
    if (tagged) {
        // The mixer tells an MPEG-2 stream for an MP3 only by a tag before it.
        static const uint8_t EmptyTag[10] = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0};
        start = first - sizeof EmptyTag;
        std::memcpy(bytes + start, EmptyTag, sizeof EmptyTag);
    }
    return {nullptr, start, pos - start, samples, rate};
}

}  // namespace

SoundFormat SoundFormatOfName(const char* path) {
    const size_t length = std::strlen(path);
    char ending[5] = {};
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

SoundVerdict VetSoundBytes(SoundFormat format, uint8_t* bytes, size_t size) {
    switch (format) {
        case SoundFormat::Wave:
            return VetWave(bytes, size);
        case SoundFormat::Mp3:
            return VetMp3(bytes, size);
        case SoundFormat::Unknown:
            break;
    }
    return Refused("not named .wav or .mp3");
}
