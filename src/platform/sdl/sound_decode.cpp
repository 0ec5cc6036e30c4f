#include "platform/sdl/sound_decode.h"

#include <SDL_mixer.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/sdl/quiet_stderr.h"

namespace {

// Opens only a regular file. Without O_NONBLOCK opening a named pipe would
// wait for a writer for ever; a device may never end.
FILE* OpenRegularFile(const char* path, const char** problem) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *problem = std::strerror(errno);
        return nullptr;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        *problem = std::strerror(errno);
        close(fd);
        return nullptr;
    }
    if (!S_ISREG(info.st_mode)) {
        *problem = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file";
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* file = fdopen(fd, "rb");
    if (file == nullptr) {
        *problem = std::strerror(errno);
        close(fd);
    }
    return file;
}

}  // namespace

Mix_Chunk* DecodeSoundFile(const char* path) {
    const char* problem = nullptr;
    FILE* file = OpenRegularFile(path, &problem);
    if (file == nullptr) {
        std::fprintf(stderr, "pyroskip: cannot read sound file %s: %s\n", path, problem);
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
    if (stream == nullptr) {
        std::fclose(file);
        std::fprintf(stderr, "pyroskip: cannot read sound file %s: %s\n", path, SDL_GetError());
        return nullptr;
    }
    const int saved = SilenceStderr();
    // The stream is closed here, not by the mixer: SDL_mixer 2.6 leaves it open
    // when it gives up on a file too short to tell its music type.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 0);
    SDL_RWclose(stream);
    RestoreStderr(saved);
    if (chunk == nullptr) {
        std::fprintf(stderr, "pyroskip: cannot decode sound file %s: %s\n", path, Mix_GetError());
        return nullptr;
    }
    // The mixer refuses to play an empty sound: better no handle at all.
    if (chunk->alen == 0) {
        Mix_FreeChunk(chunk);
        std::fprintf(stderr, "pyroskip: cannot decode sound file %s: no sound in it\n", path);
        return nullptr;
    }
    return chunk;
}
