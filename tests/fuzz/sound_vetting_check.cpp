// The sound vetting and then the game's decoders, as the game runs them: for
// any bytes, what the vetting passes must decode to no more sound than it
// counted. A decoder that found more would have read bytes the vetting never
// checked (a tag, frames hidden in one), and could be made to decode hours.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "platform/sdl/sound_decode.h"
#include "platform/sound_vetting/sound_vetting.h"

namespace {

// The game's mixer format: 16-bit stereo at 44100 Hz.
constexpr int MixerRate = 44100;
constexpr int BytesPerMixerFrame = 4;
// What resampling may add to a sound's length.
constexpr uint64_t ResamplingSlackFrames = 64;

bool OpenMixerOnce() {
    static const bool open = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        return SDL_Init(SDL_INIT_AUDIO) == 0 &&
               Mix_OpenAudio(MixerRate, AUDIO_S16SYS, 2, 1024) == 0;
    }();
    return open;
}

}  // namespace

// The format is told by the first bytes, as the game tells it by the name.
const char* CheckSoundVetting(const uint8_t* data, size_t size) {
    if (!OpenMixerOnce()) {
        return "no dummy audio device";
    }
    std::vector<uint8_t> bytes(data, data + size);
    const SoundFormat format =
        size >= 4 && std::memcmp(data, "RIFF", 4) == 0 ? SoundFormat::Wave : SoundFormat::Mp3;
    const SoundVerdict verdict = VetSoundBytes(format, bytes.data(), bytes.size());
    if (verdict.problem != nullptr) {
        return nullptr;
    }
    if (verdict.start > size || verdict.size > size - verdict.start || verdict.rate == 0) {
        return "the verdict hands on bytes outside the file";
    }
    const SoundBytes sound = {"fuzzed", format == SoundFormat::Mp3, bytes, verdict.start,
                              verdict.size};
    Mix_Chunk* chunk = DecodeSoundBytes(sound);
    if (chunk == nullptr) {
        return nullptr;
    }
    const uint64_t decoded = chunk->alen / BytesPerMixerFrame;
    Mix_FreeChunk(chunk);
    const uint64_t counted = verdict.sampleFrames * MixerRate / verdict.rate;
    if (decoded > counted + ResamplingSlackFrames) {
        return "the decoder found more sound than the vetting counted";
    }
    return nullptr;
}
