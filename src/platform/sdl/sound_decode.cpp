#include "platform/sdl/sound_decode.h"

#include <SDL_mixer.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/sdl/quiet_stderr.h"
#include "platform/sdl/sound_file_check.h"

namespace {

// Reads a whole regular file of at most MaxSoundFileBytes, once: what is
// checked is what is decoded, even if the file changes meanwhile. Without
// O_NONBLOCK opening a named pipe would wait for a writer for ever; a device
// may never end.
bool ReadSoundFile(const char* path, std::vector<uint8_t>* bytes, const char** problem) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *problem = std::strerror(errno);
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        *problem = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        *problem = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    } else if (static_cast<uint64_t>(info.st_size) > MaxSoundFileBytes) {
        *problem = "larger than 8 MB";
    } else {
        // One byte more than the file holds tells a file that grows meanwhile.
        bytes->resize(static_cast<size_t>(info.st_size) + 1);
        size_t got = 0;
        while (got < bytes->size()) {
            const ssize_t n = read(fd, bytes->data() + got, bytes->size() - got);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                *problem = std::strerror(errno);
                break;
            }
            if (n == 0) {
                break;
            }
            got += static_cast<size_t>(n);
        }
        if (got > static_cast<size_t>(info.st_size)) {
            *problem = "it grew while being read";
        }
        bytes->resize(got);
    }
    close(fd);
    return *problem == nullptr;
}

}  // namespace

Mix_Chunk* DecodeSoundFile(const char* path) {
    static_assert(MaxSoundFileBytes == 8 * 1024 * 1024, "the refusal says 8 MB");
    std::vector<uint8_t> bytes;
    const char* problem = nullptr;
    if (!ReadSoundFile(path, &bytes, &problem)) {
        std::fprintf(stderr, "pyroskip: cannot read sound file %s: %s\n", path, problem);
        return nullptr;
    }
    problem = CheckSoundBytes(SoundFormatOfName(path), bytes.data(), bytes.size());
    if (problem != nullptr) {
        std::fprintf(stderr, "pyroskip: refused sound file %s: %s\n", path, problem);
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) {
        std::fprintf(stderr, "pyroskip: cannot read sound file %s: %s\n", path, SDL_GetError());
        return nullptr;
    }
    // The checked first bytes send the mixer to its WAVE loader or its MP3
    // decoder, never to another. The stream is closed here, not by the mixer:
    // SDL_mixer 2.6 leaves it open when it gives up on a file too short to
    // tell its music type.
    const int saved = SilenceStderr();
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
