// Sound through SDL_mixer: every handle owns a fixed run of mixer channels,
// its voices, which its plays take in strict rotation. Each channel plays at
// the volume of its kind (a looping sound is music, the others are
// effects); a master gain over the whole mix fades it out and in for pauses
// and mutes. The device is opened at its own rate with a small buffer, so
// that a sound asked for in a frame is heard a few milliseconds after it.
// Loading a sound reads and checks its file; it is decoded later, on a
// thread begun at the first play, or at its own first play when that comes
// sooner (sound_decodes.h), so that the title shows without waiting for the
// music of the levels.
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <utility>

#include "platform.h"
#include "platform/core/sound_backend.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/front_link.h"
#include "platform/sdl/gain_ramp.h"
#include "platform/sdl/sound_decodes.h"

namespace {

constexpr int MaxSounds = MaxDecodedSounds;
constexpr int MaxVoicesPerSound = 3;
constexpr int MixerChannels = MaxSounds * MaxVoicesPerSound;

struct LoadedSound {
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

constexpr int FadeMilliseconds = 6;
// Waiting for a fade to be heard gives up after this, for a device that stalls.
constexpr int FadeWaitMilliseconds = 200;

// The gain is moved on the mixer's thread; the game's thread sets targets.
std::atomic<float> gainTarget{1.0f};
std::atomic<float> gainNow{1.0f};
bool fadesWork = false;
bool muted = false;
bool pausedByGame = false;
bool silenced = false;
int fadeFrames = 1;
int deviceChannels = 2;
// The player's volumes, on SDL_mixer's scale.
int musicVolume = MIX_MAX_VOLUME;
int effectsVolume = MIX_MAX_VOLUME;
bool channelPlaysMusic[MixerChannels] = {};
// What the mixer's thread saw of the device: the frames it asks for each
// time, and the times it came so late that the device had played out both
// the buffer it held and the one queued behind it.
std::atomic<int> callbackFrames{0};
std::atomic<int> underruns{0};
int64_t lastCallbackNs = 0;
int deviceRate = 0;
int bytesPerFrame = 4;

int MixerVolume(int percent) {
    return percent * MIX_MAX_VOLUME / 100;
}

void CountUnderrun(int frames) {
    const int64_t now = MonotonicNs();
    if (lastCallbackNs != 0 && deviceRate > 0 &&
        now - lastCallbackNs > 2 * int64_t{frames} * NanosPerSecond / deviceRate) {
        underruns.fetch_add(1);
    }
    lastCallbackNs = now;
    callbackFrames.store(frames);
}

// After every mix: the count of underruns, then the master gain.
void FinishMix(void*, Uint8* stream, int bytes) {
    const int frames = bytes / bytesPerFrame;
    CountUnderrun(frames);
    if (!fadesWork) {
        return;
    }
    GainRamp ramp = MakeGainRamp(gainNow.load(), fadeFrames);
    ramp.target = gainTarget.load();
    ApplyGainRamp(&ramp, reinterpret_cast<int16_t*>(stream), frames, deviceChannels);
    gainNow.store(ramp.gain);
}

void SetGainTarget() {
    gainTarget.store(muted || pausedByGame || silenced ? 0.0f : 1.0f);
}

// Returns once the mixer has played the fade down to silence.
void WaitForSilence() {
    for (int waited = 0; fadesWork && gainNow.load() > 0.0f && waited < FadeWaitMilliseconds;
         ++waited) {
        SDL_Delay(1);
    }
}

void StartMasterGain() {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    fadesWork = Mix_QuerySpec(&rate, &format, &channels) != 0 && format == AUDIO_S16SYS &&
                channels > 0 && rate > 0;
    muted = false;
    pausedByGame = false;
    gainNow.store(1.0f);
    SetGainTarget();
    deviceRate = rate;
    bytesPerFrame = std::max(SDL_AUDIO_BITSIZE(format) / 8 * channels, 1);
    if (fadesWork) {
        deviceChannels = channels;
        fadeFrames = rate * FadeMilliseconds / 1000;
    }
    lastCallbackNs = 0;
    underruns.store(0);
    callbackFrames.store(0);
    Mix_SetPostMix(FinishMix, nullptr);
}

// The default device's own rate where the driver tells it (a sound server
// does), so that nothing resamples the mix again on its way out.
int DeviceRate() {
    SDL_AudioSpec deviceFormat = {};
    if (SDL_GetDefaultAudioInfo(nullptr, &deviceFormat, 0) == 0 && deviceFormat.freq >= 8000 &&
        deviceFormat.freq <= 192000) {
        return deviceFormat.freq;
    }
    return 44100;
}

bool OpenDevice() {
    const int saved = SilenceStderr();
    bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (opened && Mix_OpenAudioDevice(
                      DeviceRate(), AUDIO_S16SYS, 2, CurrentSettings().audioBuffer, nullptr,
                      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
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
    StartMasterGain();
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
    char found[4096];
    if (!FindDataFile(path, found, sizeof found)) {
        char places[2 * sizeof found];
        DescribeDataFilePlaces(path, places, sizeof places);
        std::fprintf(stderr, "pyroskip: cannot read sound file: %s\n", places);
        return -1;
    }
    SoundBytes sound;
    if (!ReadSoundFile(found, &sound)) {
        return -1;
    }
    QueueSoundDecode(bank.count, std::move(sound));
    bank.sounds[bank.count] = {bank.channelsUsed, voices, 0};
    bank.channelsUsed += voices;
    return bank.count++;
}

void BeginSoundDecodes() {
    if (bank.audioOpen) {
        StartSoundDecodes();
    }
}

void PlayVoice(int handle, SoundPlayMode mode) {
    if (handle < 0 || handle >= bank.count) {
        return;
    }
    // Decoded here at the first play when its turn has not come, and waited
    // for while the thread decodes it: it starts at this play either way.
    Mix_Chunk* chunk = DecodedSound(handle);
    BeginSoundDecodes();
    if (chunk == nullptr) {
        return;
    }
    LoadedSound& sound = bank.sounds[handle];
    const int channel = sound.firstChannel + sound.nextVoice;
    sound.nextVoice = (sound.nextVoice + 1) % sound.voices;
    channelPlaysMusic[channel] = mode == PlayLoop;
    Mix_Volume(channel, mode == PlayLoop ? musicVolume : effectsVolume);
    // Playing on a channel that still sounds cuts it and starts afresh.
    Mix_PlayChannel(channel, chunk, mode == PlayLoop ? -1 : 0);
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
        pausedByGame = true;
        SetGainTarget();
        WaitForSilence();
        Mix_Pause(-1);
    }
}

void ResumeAllSound() {
    if (bank.audioOpen) {
        pausedByGame = false;
        Mix_Resume(-1);
        SetGainTarget();
    }
}

void ToggleMute() {
    muted = !muted;
    SetGainTarget();
}

bool SoundMuted() {
    return muted;
}

void SetSoundVolumes(int music, int effects) {
    musicVolume = MixerVolume(music);
    effectsVolume = MixerVolume(effects);
    if (bank.audioOpen) {
        for (int channel = 0; channel < bank.channelsUsed; ++channel) {
            Mix_Volume(channel, channelPlaysMusic[channel] ? musicVolume : effectsVolume);
        }
    }
}

void SetSoundSilent(bool silent) {
    silenced = silent;
    SetGainTarget();
    if (silent) {
        gainNow.store(0.0f);
    }
}

AudioFacts SoundDeviceFacts() {
    return {bank.audioOpen ? deviceRate : 0, callbackFrames.load(), underruns.load()};
}

void CloseAudio() {
    if (!bank.audioOpen) {
        return;
    }
    StopSoundDecodes();
    // Closing the device cuts the sound wherever its wave is: a click.
    pausedByGame = true;
    SetGainTarget();
    WaitForSilence();
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    FreeDecodedSounds();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    bank = {};
}
