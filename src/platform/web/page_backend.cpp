// The backend of the browser page. The page's script (host.js) owns the real
// loop: it calls the game's exports (src/programs/page/) once per game
// frame with the input word it gathered from keys, pads and touch, and takes
// the RGBA picture through the exports below. Sounds and the clock are the
// script's, reached through imports.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform.h"
#include "platform/core/pad_dead_zone.h"
#include "platform/core/raster.h"
#include "platform/core/sound_backend.h"
#include "platform/core/system_language.h"
#include "platform/frame/frame_calls.h"
#include "platform/text/text_render.h"
#include "platform/text_baked/baked_font.h"
#include "platform/web/page.h"

extern "C" {
PYROSKIP_IMPORT("now_ms") double HostNowMs();
PYROSKIP_IMPORT("sound_load") int HostSoundLoad(const char* path, int length, int voices);
PYROSKIP_IMPORT("sound_play") void HostSoundPlay(int handle, int loop);
PYROSKIP_IMPORT("sound_stop") void HostSoundStop(int handle);
}

namespace {

struct Page {
    uint32_t seed;
    uint32_t startUpSeed;
    uint32_t padBits;
};

Page page;
// The picture as the canvas takes it: bytes R, G, B, A per pixel.
uint32_t rgba[ScreenWidth * ScreenHeight];
bool pictureTaken = false;
uint64_t takenGeneration = 0;

// The sounds loaded, by path: a game started again in the page loads its
// sounds again, and the script fetches each file once.
constexpr int MaxSounds = 16;
constexpr int SoundPathBytes = 96;
struct LoadedSound {
    char path[SoundPathBytes];
    int handle;
};
LoadedSound loadedSounds[MaxSounds];
int loadedCount = 0;

bool SamePath(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

int Length(const char* text) {
    int length = 0;
    while (text[length] != '\0') {
        ++length;
    }
    return length;
}

}  // namespace

int InitPlatform() {
    ForgetFrame();
    SeedRandom(page.seed);
    return 0;
}

void ShutdownPlatform() {
    CloseFonts();
    ForgetFrame();
}

// The page never asks to end: closing the tab simply stops the script.
int HandleMessages() {
    return 0;
}

void Present() {}

int MillisecondClock() {
    return static_cast<int>(static_cast<int64_t>(HostNowMs()) & 0x7FFFFFFF);
}

uint32_t StartupSeedValue() {
    return page.startUpSeed;
}

RunSeeds CurrentRunSeeds() {
    return {page.seed, page.startUpSeed};
}

void SetRunSeeds(RunSeeds seeds) {
    page.seed = seeds.platformStart;
    page.startUpSeed = seeds.startUp;
}

int LoadSoundHandle(const char* path, int voices) {
    for (int i = 0; i < loadedCount; ++i) {
        if (SamePath(loadedSounds[i].path, path)) {
            return loadedSounds[i].handle;
        }
    }
    const int length = Length(path);
    const int handle = HostSoundLoad(path, length, voices);
    if (loadedCount < MaxSounds && length < SoundPathBytes) {
        LoadedSound& loaded = loadedSounds[loadedCount++];
        for (int i = 0; i <= length; ++i) {
            loaded.path[i] = path[i];
        }
        loaded.handle = handle;
    }
    return handle;
}

void StopPageSounds() {
    for (int i = 0; i < loadedCount; ++i) {
        if (loadedSounds[i].handle >= 0) {
            HostSoundStop(loadedSounds[i].handle);
        }
    }
}

void PlayVoice(int handle, SoundPlayMode mode) {
    HostSoundPlay(handle, mode == PlayLoop ? 1 : 0);
}

void StopVoices(int handle) {
    HostSoundStop(handle);
}

PadBits PollInputWord() {
    return page.padBits;
}

// Escape has nothing to end in a page.
bool EscapeHeld() {
    return false;
}

void StartPage(uint32_t seed) {
    page.seed = seed;
    page.startUpSeed = seed;
    InitPlatform();
}

void SetPageInputWord(PadBits bits) {
    page.padBits = bits;
}

extern "C" {

// What the page needs to make the input word, as JSON: the bits by name and
// the pad's dead zone. (The sound files and their voices it learns from each
// load the game asks for.)
PYROSKIP_EXPORT("pyroskip_page_facts") const char* PyroskipPageFacts() {
    static char facts[256];
    const struct {
        const char* name;
        PadBits bit;
    } bits[] = {{"Down", BitDown},       {"Left", BitLeft}, {"Right", BitRight}, {"Up", BitUp},
                {"Confirm", BitConfirm}, {"Slow", BitSlow}, {"Auto", BitAuto}};
    int used = std::snprintf(facts, sizeof facts, "{\"bits\":{");
    for (const auto& bit : bits) {
        used += std::snprintf(facts + used, sizeof facts - used, "%s\"%s\":%u",
                              bit.bit == BitDown ? "" : ",", bit.name, unsigned{bit.bit});
    }
    std::snprintf(facts + used, sizeof facts - used, "},\"padDeadZonePercent\":%d}",
                  PadDeadZonePercent);
    return facts;
}

// Takes the last frame's picture into the RGBA copy; 1 when it differs from
// the picture taken before, so that the page can leave an unchanged one be.
PYROSKIP_EXPORT("pyroskip_take_picture") int PyroskipTakePicture() {
    const uint32_t* pixels = FramebufferPixels();
    // Nothing drawn since: the same picture, and nothing to convert.
    if (pictureTaken && FrameGeneration() == takenGeneration) {
        return 0;
    }
    pictureTaken = true;
    takenGeneration = FrameGeneration();
    // Four pixels a step: B, G, R, A bytes swapped to R, G, B and made opaque
    // (one shuffle and one or with SIMD).
    using Bytes = uint8_t __attribute__((vector_size(16)));
    using Words = uint32_t __attribute__((vector_size(16)));
    const Words opaque = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
    Words changed = {};
    static_assert(ScreenWidth * ScreenHeight % 4 == 0);
    for (int i = 0; i < ScreenWidth * ScreenHeight; i += 4) {
        Bytes p;
        std::memcpy(&p, pixels + i, sizeof p);
        const Bytes swapped =
            __builtin_shufflevector(p, p, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
        Words converted;
        std::memcpy(&converted, &swapped, sizeof converted);
        converted |= opaque;
        Words before;
        std::memcpy(&before, rgba + i, sizeof before);
        changed |= before ^ converted;
        std::memcpy(rgba + i, &converted, sizeof converted);
    }
    return (changed[0] | changed[1] | changed[2] | changed[3]) != 0 ? 1 : 0;
}

// The picture last taken, in RGBA.
PYROSKIP_EXPORT("pyroskip_pixels") const uint32_t* PyroskipPixels() {
    return rgba;
}

// The page's settings for how the screen is shown, from the next frame on.
PYROSKIP_EXPORT("pyroskip_set_calm") void PyroskipSetCalm(int on) {
    SetCalmPictures(on != 0);
}

PYROSKIP_EXPORT("pyroskip_set_language") void PyroskipSetLanguage(int language) {
    SetScreenLanguage(language == LanguageEnglish ? LanguageEnglish : LanguageJapanese);
}

// The page writes navigator.languages[0] here, NUL-terminated, and asks
// which screen language it names.
PYROSKIP_EXPORT("pyroskip_language_tag") char* PyroskipLanguageTag() {
    static char tag[64];
    return tag;
}

PYROSKIP_EXPORT("pyroskip_language_of_tag") int PyroskipLanguageOfTag() {
    const char* tag = PyroskipLanguageTag();
    return LanguageOfLocaleName(tag);
}

PYROSKIP_EXPORT("pyroskip_unbaked_glyphs") int PyroskipUnbakedGlyphs() {
    return UnbakedGlyphRequests();
}

}  // extern "C"
