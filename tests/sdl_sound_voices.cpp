// The window backend's sounds on SDL's dummy audio device: each handle's
// three voices in strict rotation, loops and stopping. (The failures that
// leave a sound silent are sdl_bad_sounds.cpp's and sdl_missing_devices.cpp's.)
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform.h"
#include "platform/core/sound_backend.h"
#include "platform/sdl/backend.h"

namespace {

// A mono 16-bit PCM WAVE file of silence lasting `ms` milliseconds.
void WriteWave(const std::string& path, int ms) {
    const uint32_t rate = 22050;
    // Two bytes per mono sample: 20 ms gives 441 samples and 882 bytes, 3000 ms gives 132300
    // bytes. The product is taken in 32 bits before the division, so `ms` has to stay below 194784
    // or it wraps.
    const uint32_t dataBytes = rate * static_cast<uint32_t>(ms) / 1000 * 2;
    // WAVE fields are little-endian, so the bytes go out low first whatever the host's own order
    // is.
    auto put32 = [](FILE* f, uint32_t v) {
        const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                              static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto put16 = [](FILE* f, uint16_t v) {
        const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    FILE* f = std::fopen(path.c_str(), "wb");
    // A fatal assertion leaves just this function; SetUp goes on with its next line while the test
    // counts as failed.
    ASSERT_NE(f, nullptr);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make the 36.
    put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, rate);
    put32(f, rate * 2);
    put16(f, 2);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, dataBytes);
    for (uint32_t i = 0; i < dataBytes; ++i) {
        std::fputc(0, f);
    }
    std::fclose(f);
}

// Ends of sounds per mixer channel. Global because SDL_mixer's callback takes no user pointer, and
// atomic because it may run on the audio thread while a test reads.
std::atomic<int> finishedCount[16];

void SDLCALL CountFinished(int channel) {
    if (channel >= 0 && channel < 16) {
        ++finishedCount[channel];
    }
}

class SoundVoicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pyroskip-sound-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        longSound = dir + "/long.wav";
        shortSound = dir + "/short.wav";
        WriteWave(longSound, 3000);
        WriteWave(shortSound, 20);
        // The counters outlive a test, so they start again at zero before the callback is
        // installed.
        for (auto& count : finishedCount) {
            count = 0;
        }
    }
    void TearDown() override {
        CloseAudio();
        SDL_Quit();
        std::remove(longSound.c_str());
        std::remove(shortSound.c_str());
        rmdir(dir.c_str());
    }
    // SDL reads the driver's name when audio starts, so the variable has to be set before
    // OpenAudio.
    void OpenDummyAudio() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        OpenAudio();
        Mix_ChannelFinished(CountFinished);
    }
    std::string dir;
    std::string longSound;
    std::string shortSound;
};

TEST_F(SoundVoicesTest, PlaysTakeTheHandlesThreeVoicesInTurnAndAFourthCutsTheFirst) {
    // The 3 s sound outlasts these checks, so a finished count can come from a cut alone.
    OpenDummyAudio();
    const int first = LoadSoundHandle(longSound.c_str(), 3);
    const int second = LoadSoundHandle(longSound.c_str(), 3);
    ASSERT_EQ(first, 0);
    ASSERT_EQ(second, 1);
    // The first handle owns channels 0-2, the second 3-5.
    PlayVoice(first, PlayOnce);
    EXPECT_TRUE(Mix_Playing(0));
    EXPECT_FALSE(Mix_Playing(1));
    PlayVoice(first, PlayOnce);
    PlayVoice(first, PlayOnce);
    EXPECT_TRUE(Mix_Playing(1));
    EXPECT_TRUE(Mix_Playing(2));
    EXPECT_FALSE(Mix_Playing(3));
    EXPECT_EQ(finishedCount[0] + finishedCount[1] + finishedCount[2], 0);
    // Channel 0 plays both before and after this call, so Mix_Playing could not show the cut; the
    // count does.
    PlayVoice(first, PlayOnce);
    EXPECT_EQ(finishedCount[0], 1) << "the fourth play cuts the first voice";
    EXPECT_EQ(finishedCount[1] + finishedCount[2], 0);
    // The fifth play moves on to channel 1 instead of cutting channel 0 again.
    PlayVoice(first, PlayOnce);
    EXPECT_EQ(finishedCount[1], 1);
    PlayVoice(second, PlayOnce);
    EXPECT_TRUE(Mix_Playing(3));
    EXPECT_FALSE(Mix_Playing(4));

    StopVoices(first);
    EXPECT_FALSE(Mix_Playing(0));
    EXPECT_FALSE(Mix_Playing(1));
    EXPECT_FALSE(Mix_Playing(2));
    EXPECT_TRUE(Mix_Playing(3)) << "stopping one handle leaves the others";
    StopVoices(first);  // nothing sounds: harmless
}

TEST_F(SoundVoicesTest, ALoopKeepsSoundingWhereAPlayOnceEnds) {
    OpenDummyAudio();
    const int loop = LoadSoundHandle(shortSound.c_str(), 3);
    const int once = LoadSoundHandle(shortSound.c_str(), 3);
    PlayVoice(loop, PlayLoop);
    PlayVoice(once, PlayOnce);
    // Polls every 10 ms and leaves as soon as channel 3 is quiet, so a slow machine gets up to 3
    // s.
    for (int waited = 0; waited < 3000 && Mix_Playing(3); waited += 10) {
        SDL_Delay(10);
    }
    EXPECT_FALSE(Mix_Playing(3)) << "20 ms played once is over within 3 s";
    // Five more lengths of the 20 ms sound, by which a loop that did not repeat would be silent.
    SDL_Delay(100);
    EXPECT_TRUE(Mix_Playing(0));
    StopVoices(loop);
    EXPECT_FALSE(Mix_Playing(0));
}

}  // namespace
