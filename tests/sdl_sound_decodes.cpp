// The sounds decoded behind the title: a sound played before its decode has
// ended starts at that play, whole, and a file that passes the checks but
// decodes to nothing costs one line and plays nothing, wherever it decodes.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform.h"
#include "platform/core/sound_backend.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/sound_decode.h"
#include "platform/sdl/sound_decodes.h"
#include "sdl_game_fixture.h"

namespace {

using namespace sdlgame;

// The whole decode of a file, as the loader makes it on its own.
uint32_t DecodedBytes(const std::string& path) {
    Mix_Chunk* chunk = DecodeSoundFile(path.c_str());
    const uint32_t bytes = chunk == nullptr ? 0 : chunk->alen;
    Mix_FreeChunk(chunk);
    return bytes;
}

class SoundDecodesTest : public ::testing::Test {
protected:
    void TearDown() override { ShutdownPlatform(); }
    ScopedEnv audio_{"SDL_AUDIODRIVER", "dummy"};
};

// Straight after start-up the thread is on the levels' music: each sound
// played then (a press at the title's first frame) sounds at that play with
// all of its samples, as it does once everything is decoded. The thread
// takes the explosion first (under a millisecond), then the battle music and
// the boss's (about 40 ms each), which are played first here: the first play
// of each waits for the thread to finish it.
TEST_F(SoundDecodesTest, ASoundPlayedBeforeItsDecodeEndsStartsAtThatPlayWhole) {
    GameDirectory dir;
    ASSERT_EQ(StartGameProgram(), "");
    ASSERT_TRUE(SoundDecoded(resources.bgmTitle.handle));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const SoundRef later[] = {resources.bgmBattle, resources.bgmBoss, resources.seHit,
                              resources.seExplosion};
    // What makes this test: the boss's music at least is still to come.
    EXPECT_FALSE(SoundDecoded(resources.bgmBoss.handle));
    for (const SoundRef& sound : later) {
        SCOPED_TRACE(sound.logName);
        StopSoundHandle(sound);
        const int before = Mix_Playing(-1);
        PlaySoundHandle(sound, PlayOnce);
        EXPECT_EQ(Mix_Playing(-1), before + 1);
        ASSERT_TRUE(SoundDecoded(sound.handle));
    }
    // Each plays on its first voice: the chunk there is the whole sound.
    for (const SoundFile& file : SoundFiles) {
        SCOPED_TRACE(file.name);
        const int channel = file.resource->handle * 3;
        ASSERT_NE(Mix_GetChunk(channel), nullptr);
        EXPECT_EQ(Mix_GetChunk(channel)->alen, DecodedBytes(GameDirectory::SoundPath(file.name)));
    }
}

// An MP3 whose LAME tag claims more encoder delay than the stream holds: it
// passes the checks, which count frames, and decodes to no sound at all.
std::vector<uint8_t> Mp3TrimmedToNothing() {
    // MPEG-1, 32 kbit/s, 32 kHz, mono: 144 bytes a frame; the first holds
    // the tag after its 17 bytes of side information.
    const uint8_t header[4] = {0xFF, 0xFB, 0x18, 0xC0};
    std::vector<uint8_t> bytes;
    for (int frame = 0; frame < 3; ++frame) {
        bytes.insert(bytes.end(), header, header + 4);
        bytes.resize(bytes.size() + 140, 0);
    }
    std::memcpy(bytes.data() + 21, "Info", 4);
    std::memcpy(bytes.data() + 29, "LAME3.100", 9);
    bytes[29 + 21] = 0xFF;  // 4095 samples of delay
    bytes[29 + 22] = 0xF0;
    return bytes;
}

TEST_F(SoundDecodesTest, AFileThatDecodesToNothingOnTheThreadGivesOneLineAndPlaysNothing) {
    GameDirectory dir;
    const std::string path = GameDirectory::SoundPath(SoundFiles[2].name);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        const std::vector<uint8_t> bytes = Mp3TrimmedToNothing();
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // Start-up reads and checks the file, and it passes; the thread may
    // decode it before start-up ends or after.
    const std::string startErr = StartGameProgram();
    const SoundRef battle = *SoundFiles[2].resource;
    ASSERT_GE(battle.handle, 0);
    testing::internal::CaptureStderr();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!SoundDecoded(battle.handle) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::string err = startErr + testing::internal::GetCapturedStderr();
    ASSERT_TRUE(SoundDecoded(battle.handle)) << "the thread never decoded it";
    EXPECT_EQ(err, "pyroskip: cannot decode sound file " + path + ": no sound in it\n");
    StopSoundHandle(resources.bgmTitle);
    PlaySoundHandle(battle, PlayLoop);
    EXPECT_EQ(Mix_Playing(-1), 0);
    // The game plays on with the others.
    PlaySoundHandle(resources.seHit, PlayOnce);
    EXPECT_EQ(Mix_Playing(-1), 1);
}

// Without the thread (an end before any play), a sound's first play decodes
// it there and then; closing with sounds never decoded leaves nothing behind.
TEST_F(SoundDecodesTest, WithoutTheThreadTheFirstPlayDecodesTheSound) {
    GameDirectory dir;
    OpenAudio();
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), SDL_INIT_AUDIO) << "no dummy audio device";
    const int boss = LoadSoundHandle(GameDirectory::SoundPath(SoundFiles[3].name).c_str(), 3);
    const int hit = LoadSoundHandle(GameDirectory::SoundPath(SoundFiles[4].name).c_str(), 3);
    ASSERT_EQ(boss, 0);
    ASSERT_EQ(hit, 1);
    EXPECT_FALSE(SoundDecoded(hit));
    PlayVoice(hit, PlayOnce);
    EXPECT_TRUE(SoundDecoded(hit));
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(Mix_GetChunk(3)->alen, DecodedBytes(GameDirectory::SoundPath(SoundFiles[4].name)));
    CloseAudio();
    SDL_Quit();
}

}  // namespace
