#include "platform/sound_decode.h"

#include <SDL_mixer.h>

#include <cstdio>

Mix_Chunk* DecodeSoundFile(const char* path) {
    Mix_Chunk* chunk = Mix_LoadWAV(path);
    if (chunk == nullptr) {
        std::fprintf(stderr, "pyroskip: cannot load sound %s: %s\n", path, Mix_GetError());
    }
    return chunk;
}
