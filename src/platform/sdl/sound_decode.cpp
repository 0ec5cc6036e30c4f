#include "platform/sdl/sound_decode.h"

#include <SDL_mixer.h>

#include <cstdio>
#include <vector>

#include "platform/sdl/file_read.h"
#include "platform/sdl/quiet_stderr.h"
#include "platform/sound_vetting/sound_vetting.h"
#include "replay/quote.h"

Mix_Chunk* DecodeSoundFile(const char* path) {
    const std::string shown = Quoted(path, QuotedPathBytes);
    static_assert(MaxSoundFileBytes == 8 * 1024 * 1024, "the refusal says 8 MB");
    std::vector<uint8_t> bytes;
    const char* problem = nullptr;
    if (!ReadWholeFile(path, MaxSoundFileBytes, "larger than 8 MB", &bytes, &problem)) {
        std::fprintf(stderr, "pyroskip: cannot read sound file %s: %s\n", shown.c_str(), problem);
        return nullptr;
    }
    const SoundVerdict verdict = VetSoundBytes(SoundFormatOfName(path), bytes.data(), bytes.size());
    if (verdict.problem != nullptr) {
        std::fprintf(stderr, "pyroskip: refused sound file %s: %s\n", shown.c_str(),
                     verdict.problem);
        return nullptr;
    }
    SDL_RWops* stream =
        SDL_RWFromConstMem(bytes.data() + verdict.start, static_cast<int>(verdict.size));
    if (stream == nullptr) {
        std::fprintf(stderr, "pyroskip: cannot read sound file %s: %s\n", shown.c_str(),
                     SDL_GetError());
        return nullptr;
    }
    // The vetted first bytes send the mixer to its WAVE loader or its MP3
    // decoder, never to another. The stream is closed here, not by the mixer:
    // SDL_mixer 2.6 leaves it open when it gives up on a file too short to
    // tell its music type.
    const int saved = SilenceStderr();
    Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 0);
    SDL_RWclose(stream);
    RestoreStderr(saved);
    if (chunk == nullptr) {
        std::fprintf(stderr, "pyroskip: cannot decode sound file %s: %s\n", shown.c_str(),
                     Mix_GetError());
        return nullptr;
    }
    // The mixer refuses to play an empty sound: better no handle at all.
    if (chunk->alen == 0) {
        Mix_FreeChunk(chunk);
        std::fprintf(stderr, "pyroskip: cannot decode sound file %s: no sound in it\n",
                     shown.c_str());
        return nullptr;
    }
    return chunk;
}
