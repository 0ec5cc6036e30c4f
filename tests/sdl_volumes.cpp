// The player's volumes as heard, captured through SDL's disk audio driver:
// at 0 % a kind of sound is silent, and the other kind is still heard.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/sdl/backend.h"
#include "sdl_game_fixture.h"

namespace {

using namespace sdlgame;

// The loudest sample of a capture: the title with its music, then, when
// asked, a level-5 AUTO game full of explosions.
int LoudestSample(int music, int effects, int playFrames) {
    GameDirectory dir;
    const std::string mixFile = (dir.Path() / "mix.raw").string();
    ScopedEnv audio("SDL_AUDIODRIVER", "disk");
    ScopedEnv output("SDL_DISKAUDIOFILE", mixFile.c_str());
    SetSoundVolumes(music, effects);
    EXPECT_EQ(StartGameProgram(), "");
    SeedRandom(4);
    RunGameFrames(60);
    if (playFrames > 0) {
        StartLevel(5, true);
        RunGameFrames(playFrames - 1);
        EXPECT_EQ(currentScreen, Play);
    }
    ShutdownPlatform();
    SetSoundVolumes(100, 100);
    std::ifstream in(mixFile, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    EXPECT_GT(bytes.size(), 44100u * 4 / 2) << "less than half a second captured";
    int loudest = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const int sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                                (static_cast<uint8_t>(bytes[i + 1]) << 8));
        loudest = std::max(loudest, std::abs(sample));
    }
    return loudest;
}

TEST(MixCapture, VolumesAtZeroAreSilentAndEachKindHasItsOwn) {
    struct Case {
        int music;
        int effects;
        int playFrames;
        bool heard;
    };
    const Case cases[] = {
        {0, 0, 240, false},   // both at 0: nothing at all
        {0, 100, 0, false},   // the title's music alone
        {100, 0, 0, true},    // ... heard at its own volume
        {0, 100, 240, true},  // the explosions without the music
    };
    for (const Case& c : cases) {
        const int loudest = LoudestSample(c.music, c.effects, c.playFrames);
        if (c.heard) {
            EXPECT_GT(loudest, 1000) << "music " << c.music << " %, effects " << c.effects << " %, "
                                     << c.playFrames << " frames of play";
        } else {
            EXPECT_EQ(loudest, 0) << "music " << c.music << " %, effects " << c.effects << " %, "
                                  << c.playFrames << " frames of play";
        }
    }
}

}  // namespace
