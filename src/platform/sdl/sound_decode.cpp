#include "platform/sdl/sound_decode.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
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
// it already, else converted (and resampled where the rates differ).
Mix_Chunk* ChunkInDeviceFormat(const SoundBytes& sound, const Pcm& pcm) {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
        SDL_free(pcm.bytes);
        SayCannotDecode(sound, Mix_GetError());
        return nullptr;
    }
    const size_t frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * static_cast<size_t>(channels);
    if (pcm.size == 0 || (pcm.format == format && pcm.channels == channels && pcm.rate == rate)) {
        return ChunkTaking(sound, pcm.bytes, pcm.size / frameBytes * frameBytes);
    }
    SDL_AudioStream* stream =
        SDL_NewAudioStream(pcm.format, static_cast<Uint8>(pcm.channels), pcm.rate, format,
                           static_cast<Uint8>(channels), rate);
    const bool put = stream != nullptr &&
                     SDL_AudioStreamPut(stream, pcm.bytes, static_cast<int>(pcm.size)) == 0 &&
                     SDL_AudioStreamFlush(stream) == 0;
    SDL_free(pcm.bytes);
    if (!put) {
        SayCannotDecode(sound, SDL_GetError());
        SDL_FreeAudioStream(stream);
        return nullptr;
    }
    const size_t available =
        static_cast<size_t>(SDL_AudioStreamAvailable(stream)) / frameBytes * frameBytes;
    auto* samples = static_cast<Uint8*>(SDL_malloc(std::max<size_t>(available, 1)));
    const int got =
        samples == nullptr ? -1 : SDL_AudioStreamGet(stream, samples, static_cast<int>(available));
    SDL_FreeAudioStream(stream);
    if (got != static_cast<int>(available)) {
        SayCannotDecode(sound, samples == nullptr ? "out of memory" : SDL_GetError());
        SDL_free(samples);
        return nullptr;
    }
    return ChunkTaking(sound, samples, available);
}

Mix_Chunk* DecodeWave(const SoundBytes& sound) {
    SDL_RWops* stream =
        SDL_RWFromConstMem(sound.bytes.data() + sound.start, static_cast<int>(sound.size));
    SDL_AudioSpec spec = {};
    Uint8* samples = nullptr;
    Uint32 size = 0;
    if (stream == nullptr || SDL_LoadWAV_RW(stream, 1, &spec, &samples, &size) == nullptr) {
        SayCannotDecode(sound, SDL_GetError());
        return nullptr;
    }
    // SDL_FreeWAV is SDL_free.
    return ChunkInDeviceFormat(sound, {samples, size, spec.format, spec.channels, spec.freq});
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
