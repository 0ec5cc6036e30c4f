#include "platform/sdl/sound_decode.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/sdl/file_read.h"
#include "platform/sdl/mp3_decode.h"
#include "platform/sound_vetting/sound_vetting.h"
#include "replay/quote.h"

namespace {

// Samples in some format, as a decoder left them, in a buffer of SDL's
// allocator.
struct Pcm {
    Uint8* bytes;
    size_t size;
    SDL_AudioFormat format;
    int channels;
    int rate;
};

void SayCannotDecode(const SoundBytes& sound, const char* why) {
    std::fprintf(stderr, "pyroskip: cannot decode sound file %s: %s\n", sound.shown.c_str(), why);
}

// A chunk of `size` bytes at `samples`, which it takes: Mix_FreeChunk hands
// a chunk it allocated itself to SDL_free, as it does here.
Mix_Chunk* ChunkTaking(const SoundBytes& sound, Uint8* samples, size_t size) {
    // The mixer refuses to play an empty sound: better no handle at all.
    if (size == 0) {
        SDL_free(samples);
        SayCannotDecode(sound, "no sound in it");
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(samples, static_cast<Uint32>(size));
    if (chunk == nullptr) {
        SDL_free(samples);
        SayCannotDecode(sound, Mix_GetError());
        return nullptr;
    }
    chunk->allocated = 1;
    return chunk;
}

// The samples in the device's format: taken as they are where they are in
// it already, else converted in their own buffer, grown for it, by SDL's
// whole-buffer converter, as the mixer converts a WAVE file. (An
// SDL_AudioStream would drop the resampler's last few milliseconds, a gap
// in a loop.)
Mix_Chunk* ChunkInDeviceFormat(const SoundBytes& sound, const Pcm& pcm) {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    SDL_AudioCVT cvt = {};
    const int built = Mix_QuerySpec(&rate, &format, &channels) == 0
                          ? -1
                          : SDL_BuildAudioCVT(&cvt, pcm.format, static_cast<Uint8>(pcm.channels),
                                              pcm.rate, format, static_cast<Uint8>(channels), rate);
    if (built < 0 || pcm.size > INT32_MAX / 8) {
        SDL_free(pcm.bytes);
        SayCannotDecode(sound, built < 0 ? SDL_GetError() : "too long");
        return nullptr;
    }
    const size_t frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * static_cast<size_t>(channels);
    if (built == 0 || pcm.size == 0) {
        return ChunkTaking(sound, pcm.bytes, pcm.size / frameBytes * frameBytes);
    }
    cvt.len = static_cast<int>(pcm.size);
    cvt.buf = static_cast<Uint8*>(
        SDL_realloc(pcm.bytes, pcm.size * static_cast<size_t>(std::max(cvt.len_mult, 1))));
    if (cvt.buf == nullptr) {
        SDL_free(pcm.bytes);
        SayCannotDecode(sound, "out of memory");
        return nullptr;
    }
    if (SDL_ConvertAudio(&cvt) != 0) {
        SDL_free(cvt.buf);
        SayCannotDecode(sound, SDL_GetError());
        return nullptr;
    }
    const size_t size = static_cast<size_t>(cvt.len_cvt) / frameBytes * frameBytes;
    // Giving back what the conversion did not need.
    auto* samples = static_cast<Uint8*>(SDL_realloc(cvt.buf, std::max<size_t>(size, 1)));
    return ChunkTaking(sound, samples != nullptr ? samples : cvt.buf, size);
}

Mix_Chunk* DecodeWave(const SoundBytes& sound) {
    SDL_RWops* stream =
        SDL_RWFromConstMem(sound.bytes.data() + sound.start, static_cast<int>(sound.size));
    SDL_AudioSpec wave = {};
    Uint8* samples = nullptr;
    Uint32 size = 0;
    if (stream == nullptr || SDL_LoadWAV_RW(stream, 1, &wave, &samples, &size) == nullptr) {
        SayCannotDecode(sound, SDL_GetError());
        return nullptr;
    }
    // SDL_FreeWAV is SDL_free.
    return ChunkInDeviceFormat(sound, {samples, size, wave.format, wave.channels, wave.freq});
}

Mix_Chunk* DecodeMp3Sound(const SoundBytes& sound) {
    Mp3Pcm pcm;
    if (!DecodeMp3(sound.bytes.data() + sound.start, sound.size, &pcm)) {
        SayCannotDecode(sound, "no MPEG audio frame decodes");
        return nullptr;
    }
    return ChunkInDeviceFormat(
        sound, {reinterpret_cast<Uint8*>(pcm.samples), pcm.count * sizeof(int16_t), AUDIO_S16SYS,
                pcm.channels, pcm.rate});
}

}  // namespace

bool ReadSoundFile(const char* path, SoundBytes* sound) {
    sound->shown = Quoted(path, QuotedPathBytes);
    static_assert(MaxSoundFileBytes == 8 * 1024 * 1024, "the refusal says 8 MB");
    const char* problem = nullptr;
    if (!ReadWholeFile(path, MaxSoundFileBytes, "larger than 8 MB", &sound->bytes, &problem)) {
        std::fprintf(stderr, "pyroskip: cannot read sound file %s: %s\n", sound->shown.c_str(),
                     problem);
        return false;
    }
    const SoundFormat format = SoundFormatOfName(path);
    const SoundVerdict verdict = VetSoundBytes(format, sound->bytes.data(), sound->bytes.size());
    if (verdict.problem != nullptr) {
        std::fprintf(stderr, "pyroskip: refused sound file %s: %s\n", sound->shown.c_str(),
                     verdict.problem);
        return false;
    }
    sound->mp3 = format == SoundFormat::Mp3;
    sound->start = verdict.start;
    sound->size = verdict.size;
    return true;
}

// The vetted first bytes chose the decoder: our MP3 decoder or SDL's WAVE
// loader, never another.
Mix_Chunk* DecodeSoundBytes(const SoundBytes& sound) {
    return sound.mp3 ? DecodeMp3Sound(sound) : DecodeWave(sound);
}

Mix_Chunk* DecodeSoundFile(const char* path) {
    SoundBytes sound;
    return ReadSoundFile(path, &sound) ? DecodeSoundBytes(sound) : nullptr;
}
