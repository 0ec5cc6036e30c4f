// The mix as a player hears it, captured through SDL's disk audio driver:
// 36 seconds of a level-5 game with AUTO, full of explosions, with hits, a
// pause and a mute. No sample reaches full scale, the music is heard, and
// the pause and the mute fade out and in without a step.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform.h"
#include "platform/core/call_log.h"
#include "sdl_game_fixture.h"

namespace {

using namespace sdlgame;

constexpr int Rate = 44100;  // the mixer's rate, 16-bit stereo
constexpr int FullScale = 32767;
// Seed 4 with a jump every 241 frames takes two hits in 36 s of AUTO at
// level 5 (from the headless runner); the test counts them itself.
constexpr uint32_t Seed = 4;
constexpr int PlayFrames = 36 * 60;
constexpr int JumpEvery = 241;
constexpr int PauseAt = 600;
constexpr int MuteAt = 1200;
constexpr int MuteFrames = 60;

std::vector<int16_t> ReadSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                          (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    }
    return samples;
}

// Runs of stereo frames that are silent on both channels, at least `least`
// frames long: [first, end).
struct Silence {
    size_t first;
    size_t end;
};
std::vector<Silence> SilentRuns(const std::vector<int16_t>& s, size_t least) {
    std::vector<Silence> runs;
    const size_t frames = s.size() / 2;
    size_t start = 0;
    bool heard = false;
    for (size_t f = 0; f <= frames; ++f) {
        const bool silent = f < frames && s[2 * f] == 0 && s[2 * f + 1] == 0;
        if (silent) {
            continue;
        }
        // Silence before the first sound is the device waiting for the game.
        if (heard && f - start >= least) {
            runs.push_back({start, f});
        }
        heard = true;
        start = f + 1;
    }
    return runs;
}

double RmsOf(const std::vector<int16_t>& s, size_t firstFrame, size_t endFrame) {
    double sum = 0;
    for (size_t i = 2 * firstFrame; i < 2 * endFrame; ++i) {
        sum += static_cast<double>(s[i]) * s[i];
    }
    return std::sqrt(sum / static_cast<double>(2 * (endFrame - firstFrame))) / 32768.0;
}

int LargestIn(const std::vector<int16_t>& s, size_t firstFrame, size_t endFrame) {
    int largest = 0;
    for (size_t i = 2 * firstFrame; i < 2 * endFrame; ++i) {
        largest = std::max(largest, std::abs(static_cast<int>(s[i])));
    }
    return largest;
}

int CountLines(const std::string& path, const std::string& line) {
    std::ifstream in(path);
    int count = 0;
    for (std::string text; std::getline(in, text);) {
        count += text == line ? 1 : 0;
    }
    return count;
}

TEST(MixCapture, ALevel5GameWithExplosionsAndHitsNeverReachesFullScale) {
    GameDirectory dir;
    const std::string mixFile = (dir.Path() / "mix.raw").string();
    const std::string callsFile = (dir.Path() / "calls.txt").string();
    ScopedEnv audio("SDL_AUDIODRIVER", "disk");
    ScopedEnv output("SDL_DISKAUDIOFILE", mixFile.c_str());
    ASSERT_EQ(StartGameProgram(), "");
    callLog = std::fopen(callsFile.c_str(), "w");
    ASSERT_NE(callLog, nullptr);
    SeedRandom(Seed);
    RunGameFrames(30);  // the title music

    StartLevel(5, true);
    ASSERT_EQ(options.autoMode, 1);

    for (int frame = 1; frame <= PlayFrames && currentScreen == Play; ++frame) {
        if (frame % JumpEvery == 0) {
            TapKey(SDL_SCANCODE_Z);
        }
        if (frame == PauseAt) {
            TapLabelledKey(SDLK_p, SDL_SCANCODE_P);
            std::thread resume([] {
                std::this_thread::sleep_for(std::chrono::seconds(1));
                TapLabelledKey(SDLK_p, SDL_SCANCODE_P);
            });
            RunGameFrame();
            resume.join();
            continue;
        }
        if (frame == MuteAt || frame == MuteAt + MuteFrames) {
            TapLabelledKey(SDLK_m, SDL_SCANCODE_M);
        }
        RunGameFrame();
    }
    const int hp = playState.hp;
    const int screen = currentScreen;
    std::fclose(callLog);
    callLog = nullptr;
    ShutdownPlatform();

    ASSERT_EQ(screen, Play) << "the game ended early";
    EXPECT_LT(hp, 5) << "no hit";
    EXPECT_GE(CountLines(callsFile, "play seHit once"), 1);
    EXPECT_GE(CountLines(callsFile, "play seExplosion once"), 200);

    const std::vector<int16_t> mix = ReadSamples(mixFile);
    const size_t frames = mix.size() / 2;
    // The disk driver writes a buffer per sleep of its length, which a busy
    // machine stretches: most of the 36 s is enough to hold the game's sound.
    ASSERT_GE(frames, static_cast<size_t>(32 * Rate)) << "the capture is too short";
    const int loudest = LargestIn(mix, 0, frames);
    EXPECT_LT(loudest, FullScale) << "a sample at full scale";
    std::printf("mix capture: %zu frames, loudest sample %d of %d\n", frames, loudest, FullScale);

    // The pause and the mute are the only long silences; each fades out and
    // back in: next to the silence the sound is far weaker than a few
    // milliseconds further away, where a hard cut would leave it as strong.
    const std::vector<Silence> runs = SilentRuns(mix, Rate / 2);
    ASSERT_EQ(runs.size(), 2u) << "the pause and the mute";
    const size_t edge = Rate / 2000;  // half a millisecond
    const size_t away = Rate / 100;   // 10 ms
    const size_t around = Rate / 20;  // 50 ms
    for (const Silence& run : runs) {
        ASSERT_GT(run.first, around);
        ASSERT_LT(run.end + around, frames);
        EXPECT_GT(RmsOf(mix, run.first - around, run.first), 0.01)
            << "no sound before the silence at frame " << run.first;
        EXPECT_GT(RmsOf(mix, run.end, run.end + around), 0.01)
            << "no sound after the silence at frame " << run.first;
        const int last = LargestIn(mix, run.first - edge, run.first);
        const int earlier = LargestIn(mix, run.first - 2 * away, run.first - away);
        EXPECT_LT(last * 4, earlier) << "the sound stops with a step at frame " << run.first;
        const int first = LargestIn(mix, run.end, run.end + edge);
        const int later = LargestIn(mix, run.end + away, run.end + 2 * away);
        EXPECT_LT(first * 4, later) << "the sound starts with a step at frame " << run.end;
    }
    // The music under the effects: the quietest second of play is still
    // clearly above silence.
    double quietest = 1;
    for (size_t second = 3; second + 1 < frames / Rate; ++second) {
        bool silent = false;
        for (const Silence& run : runs) {
            silent = silent ||
                     (second * Rate < run.end + Rate && run.first < (second + 1) * Rate + Rate);
        }
        if (!silent) {
            quietest = std::min(quietest, RmsOf(mix, second * Rate, (second + 1) * Rate));
        }
    }
    EXPECT_GT(20 * std::log10(quietest), -36.0) << "the music is too faint";
}

}  // namespace
