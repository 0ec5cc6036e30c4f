// Sound through SDL_mixer: every handle owns a fixed run of mixer channels,
// its voices, which its plays take in strict rotation.
#include <SDL_mixer.h>

#include <cstdio>

#include "platform.h"
#include "platform/core/sound_backend.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/sound_decode.h"

namespace {

constexpr int MaxSounds = 5;
constexpr int MaxVoicesPerSound = 3;
constexpr int MixerChannels = MaxSounds * MaxVoicesPerSound;

struct LoadedSound {
    Mix_Chunk* chunk;
    int firstChannel;
    int voices;
    int nextVoice;
};

struct SoundBank {
    bool audioOpen;
    int count;
    int channelsUsed;
    LoadedSound sounds[MaxSounds];
};

SoundBank bank = {};

bool OpenDevice() {
    const int saved = SilenceStderr();
    bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (opened && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        opened = false;
    }
    RestoreStderr(saved);
    return opened;
}

}  // namespace

void OpenAudio() {
    bank = {};
    if (!OpenDevice()) {
        std::fprintf(stderr, "pyroskip: no audio device, playing without sound: %s\n",
                     SDL_GetError());
        return;
    }
    Mix_AllocateChannels(MixerChannels);
    bank.audioOpen = true;
}

int LoadSoundHandle(const char* path, int voices) {
    if (!bank.audioOpen) {
        return -1;
    }
    if (voices < 1) {
        voices = 1;
    }
    if (voices > MaxVoicesPerSound) {
        voices = MaxVoicesPerSound;
    }
    if (bank.count == MaxSounds || bank.channelsUsed + voices > MixerChannels) {
        std::fprintf(stderr, "pyroskip: no room for sound %s\n", path);
        return -1;
    }
    Mix_Chunk* chunk = DecodeSoundFile(path);
    if (chunk == nullptr) {
        return -1;
    }
    bank.sounds[bank.count] = {chunk, bank.channelsUsed, voices, 0};
    bank.channelsUsed += voices;
    return bank.count++;
}

void PlayVoice(int handle, SoundPlayMode mode) {
    if (handle < 0 || handle >= bank.count) {
        return;
    }
    LoadedSound& sound = bank.sounds[handle];
    const int channel = sound.firstChannel + sound.nextVoice;
    sound.nextVoice = (sound.nextVoice + 1) % sound.voices;
    // Playing on a channel that still sounds cuts it and starts afresh.
    Mix_PlayChannel(channel, sound.chunk, mode == PlayLoop ? -1 : 0);
}

void StopVoices(int handle) {
    if (handle < 0 || handle >= bank.count) {
        return;
    }
    const LoadedSound& sound = bank.sounds[handle];
    for (int voice = 0; voice < sound.voices; ++voice) {
        Mix_HaltChannel(sound.firstChannel + voice);
    }
}

void PauseAllSound() {
    if (bank.audioOpen) {
        Mix_Pause(-1);
    }
}

void ResumeAllSound() {
    if (bank.audioOpen) {
        Mix_Resume(-1);
    }
}

void CloseAudio() {
    if (!bank.audioOpen) {
        return;
    }
    Mix_HaltChannel(-1);
    for (int handle = 0; handle < bank.count; ++handle) {
        Mix_FreeChunk(bank.sounds[handle].chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    bank = {};
}
