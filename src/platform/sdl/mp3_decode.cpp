#include "platform/sdl/mp3_decode.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#define DR_MP3_IMPLEMENTATION
#define DR_MP3_NO_STDIO
#include "dr_mp3.h"

namespace {

// What every MPEG layer III decoder adds in front of the sound.
constexpr int64_t DecoderDelay = 529;

// The encoder's delay and padding, in samples per channel, and the frame
// count, from the Xing or Info frame that LAME writes first.
struct Gapless {
    bool tagFrame;  // the first frame holds the tag, not sound
    bool trims;
    int64_t delay;
    int64_t padding;
    int64_t frames;  // 0 when the tag does not say
};

uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

size_t FirstFrameAt(const uint8_t* bytes, size_t size) {
    if (size >= 10 && std::memcmp(bytes, "ID3", 3) == 0) {
        const size_t tag = (size_t{bytes[6]} & 0x7F) << 21 | (size_t{bytes[7]} & 0x7F) << 14 |
                           (size_t{bytes[8]} & 0x7F) << 7 | (bytes[9] & 0x7F);
        return 10 + tag + ((bytes[5] & 0x10) != 0 ? 10 : 0);
    }
    return 0;
}

Gapless ReadGapless(const uint8_t* bytes, size_t size) {
    Gapless gapless = {};
    const size_t at = FirstFrameAt(bytes, size);
    if (at + 4 > size || bytes[at] != 0xFF || (bytes[at + 1] & 0xE0) != 0xE0) {
        return gapless;
    }
    const uint8_t* header = bytes + at;
    const bool mpeg1 = (header[1] >> 3 & 3) == 3;
    const bool mono = header[3] >> 6 == 3;
    const size_t sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    const size_t crc = (header[1] & 1) == 0 ? 2 : 0;
    size_t p = at + 4 + crc + sideInfo;
    if (p + 8 > size ||
        (std::memcmp(bytes + p, "Xing", 4) != 0 && std::memcmp(bytes + p, "Info", 4) != 0)) {
        return gapless;
    }
    gapless.tagFrame = true;
    const uint32_t flags = BigEndian32(bytes + p + 4);
    p += 8;
    if ((flags & 1) != 0 && p + 4 <= size) {
        gapless.frames = BigEndian32(bytes + p);
    }
    p += ((flags & 1) != 0 ? 4 : 0) + ((flags & 2) != 0 ? 4 : 0) + ((flags & 4) != 0 ? 100 : 0) +
         ((flags & 8) != 0 ? 4 : 0);
    // The LAME extension: the encoder's name, then 12 bits of delay and 12
    // of padding at byte 21.
    if (p + 24 <= size &&
        (std::memcmp(bytes + p, "LAME", 4) == 0 || std::memcmp(bytes + p, "Lav", 3) == 0)) {
        gapless.trims = true;
        gapless.delay = int64_t{bytes[p + 21]} << 4 | bytes[p + 22] >> 4;
        gapless.padding = int64_t{bytes[p + 22] & 0x0F} << 8 | bytes[p + 23];
    }
    return gapless;
}

}  // namespace

bool DecodeMp3(const uint8_t* bytes, size_t size, Mp3Pcm* pcm) {
    const Gapless gapless = ReadGapless(bytes, size);
    drmp3dec decoder;
    drmp3dec_init(&decoder);
    *pcm = {nullptr, 0, 0, 0};
    drmp3d_sample_t frame[DRMP3_MAX_SAMPLES_PER_FRAME];
    size_t capacity = 0;
    // Samples per channel decoded, of which the first `skip` are not kept.
    int64_t decoded = 0;
    const int64_t skip = gapless.trims ? gapless.delay + DecoderDelay : 0;
    int64_t frames = 0;
    int64_t samplesPerFrame = 0;
    bool tagFrame = gapless.tagFrame;
    size_t at = FirstFrameAt(bytes, size);
    while (at + 4 <= size) {
        // Only the frames the vetting walked, one after another: the decoder
        // would otherwise look further for a frame it can follow, and could
        // find others hidden in their data.
        const uint8_t* header = bytes + at;
        const int expected = drmp3_hdr_valid(header) != 0
                                 ? drmp3_hdr_frame_bytes(header, 0) + drmp3_hdr_padding(header)
                                 : 0;
        drmp3dec_frame_info info = {};
        const int remaining = static_cast<int>(std::min<size_t>(size - at, 1 << 30));
        const int samples =
            expected == 0 ? 0 : drmp3dec_decode_frame(&decoder, header, remaining, frame, &info);
        if (info.frame_bytes == 0 || info.frame_bytes != expected) {
            break;
        }
        at += static_cast<size_t>(info.frame_bytes);
        if (samples == 0) {
            continue;
        }
        if (tagFrame) {
            tagFrame = false;
            continue;
        }
        if (pcm->channels == 0) {
            pcm->channels = info.channels;
            pcm->rate = info.hz;
            samplesPerFrame = samples;
        } else if (info.channels != pcm->channels || info.hz != pcm->rate) {
            break;
        }
        const int64_t kept = std::clamp<int64_t>(decoded + samples - skip, 0, samples);
        const size_t count = static_cast<size_t>(kept * info.channels);
        if (count == 0) {
            // All of it is the encoder's delay: nothing to keep, and no
            // buffer yet to copy nothing into.
            decoded += samples;
            ++frames;
            continue;
        }
        if (pcm->count + count > capacity) {
            // Room for as many frames again as the bytes left could hold.
            capacity = pcm->count + count +
                       (size - at) / static_cast<size_t>(info.frame_bytes) *
                           static_cast<size_t>(samples * info.channels);
            auto* grown = static_cast<int16_t*>(SDL_realloc(pcm->samples, capacity * 2));
            if (grown == nullptr) {
                SDL_free(pcm->samples);
                *pcm = {nullptr, 0, 0, 0};
                return false;
            }
            pcm->samples = grown;
        }
        std::memcpy(pcm->samples + pcm->count, frame + (samples - kept) * info.channels,
                    count * sizeof(int16_t));
        pcm->count += count;
        decoded += samples;
        ++frames;
    }
    if (pcm->channels == 0) {
        return false;
    }
    if (gapless.trims) {
        const int64_t tagged = gapless.frames > 0 ? gapless.frames : frames;
        const int64_t end = std::clamp(tagged * samplesPerFrame - gapless.padding + DecoderDelay,
                                       int64_t{0}, decoded);
        pcm->count = static_cast<size_t>(std::max<int64_t>(end - skip, 0) * pcm->channels);
    }
    return true;
}
