/*
 * Opens a sound file, wraps it in an SDL stream and has SDL_mixer decode it whole; a failure at
 * any step prints one line and gives null.
 */
#include "platform/sound_decode.h"

#include <SDL_mixer.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

Mix_Chunk* DecodeSoundFile(const char* path) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "pyroskip: cannot read sound file %s: %s\n", path,
                     std::strerror(errno));
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
    if (stream == nullptr) {
        // SDL_TRUE hands the file over only with a stream made; without one it is still ours.
        std::fclose(file);
        std::fprintf(stderr, "pyroskip: cannot read sound file %s: %s\n", path, SDL_GetError());
        return nullptr;
    }
    // The 1 closes the stream, and the file with it, even when decoding fails.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 1);
    if (chunk == nullptr) {
        std::fprintf(stderr, "pyroskip: cannot decode sound file %s: %s\n", path, Mix_GetError());
    }
    return chunk;
}
