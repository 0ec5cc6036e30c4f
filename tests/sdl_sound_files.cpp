// The five files in BGMandSE/, decoded through the game's own loader: their
// formats and lengths, levels, seamless loops, and that the music is music
// in the key and tempo its score gives.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "platform/sdl/sound_decode.h"

namespace {

// Measures the sounds in numbers instead of by ear. Decode turns a file into floats, which
// SoundFiles::Get keeps for the whole suite; SetUpTestSuite must first open the audio device as
// 16-bit stereo at Rate, the layout Decode reads. PowerSpectrum underlies the measures of bands,
// pitch classes and onsets, which the tests hold against the facts in Music. The last tests run
// the synth itself, to compare its fresh output with these files and to check how it refuses bad
// scores.
constexpr int Rate = 44100;
// Relative paths, so the tests have to run in the folder that holds BGMandSE.
const char* const ExplosionFile = "BGMandSE/se_sorabeat_explosion06.wav";
const char* const HitFile = "BGMandSE/se_sorabeat_battle07.mp3";

// What each score in tools/synth/scores says about its piece: 4/4 time,
// tempo in beats a minute, length in bars, key as tonic and scale.
struct MusicFacts {
    const char* file;
    int tempo;
    int bars;
    int tonic;  // pitch class, C = 0
    std::array<int, 7> scale;
    bool drums;
};
// Semitones above the tonic, in order of degree. Entry 2 is the third, 4 in Major and 3 in the
// other two, and the key test chooses its comparison by it.
constexpr std::array<int, 7> Major = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> Minor = {0, 2, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> Phrygian = {0, 1, 3, 5, 7, 8, 10};
constexpr MusicFacts Title = {"BGMandSE/bgm_sorabeat_healing03.mp3", 90, 16, 2, Major, false};
constexpr MusicFacts Battle = {"BGMandSE/game_sorabeat_1_battle34.mp3", 150, 24, 9, Minor, true};
constexpr MusicFacts Boss = {"BGMandSE/game_sorabeat_2_boss07.mp3", 180, 28, 2, Phrygian, true};
constexpr std::array<MusicFacts, 3> Music = {Title, Battle, Boss};

// Divides each piece's beat exactly: 100 hops at tempo 90, 60 at 150 and 50 at 180, so a beat
// falls on a whole lag.
constexpr size_t OnsetHop = 294;

// The division is whole-numbered and exact for these pieces: 29400 frames at tempo 90, 17640 at
// 150, 14700 at 180. A tempo such as 97 would lose a fraction, and lengths built on it would
// drift.
size_t BeatFrames(const MusicFacts& m) {
    return static_cast<size_t>(Rate * 60 / m.tempo);
}

// The three vectors have the same length, one entry a frame; all are empty when the file did not
// decode.
struct Sound {
    std::vector<float> left;  // full scale is 1
    std::vector<float> right;
    std::vector<float> mono;
};

Sound Decode(const std::string& path) {
    Sound sound;
    Mix_Chunk* chunk = DecodeSoundFile(path.c_str());
    if (chunk == nullptr) {
        return sound;
    }
    const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
    // A frame is a left and a right sample of two bytes each. In any other device format this
    // count and the pairs below would be wrong.
    size_t frames = chunk->alen / 4;
    for (size_t i = 0; i < frames; ++i) {
        sound.left.push_back(samples[2 * i] / 32768.0f);
        sound.right.push_back(samples[2 * i + 1] / 32768.0f);
        sound.mono.push_back(0.5f * (sound.left.back() + sound.right.back()));
    }
    Mix_FreeChunk(chunk);
    return sound;
}

double Db(double x) {
    return 20 * std::log10(std::max(x, 1e-9));
}

// Covers [from, to), which must lie within x and hold at least one sample, as the sum is divided
// by its length.
double Rms(const std::vector<float>& x, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) {
        sum += static_cast<double>(x[i]) * x[i];
    }
    return std::sqrt(sum / static_cast<double>(to - from));
}

// Averages the power of the two sides rather than using mono, where sounds of opposite sign
// cancel. Levels of 0.6 and 0.8 give the root of 0.5 * (0.36 + 0.64), about 0.71.
double Rms(const Sound& s) {
    return std::sqrt(0.5 * (std::pow(Rms(s.left, 0, s.left.size()), 2) +
                            std::pow(Rms(s.right, 0, s.right.size()), 2)));
}

// Looks at each side on its own: in mono a peak of 1 on one side with silence on the other would
// count as 0.5.
double Peak(const Sound& s) {
    double peak = 0;
    for (size_t i = 0; i < s.left.size(); ++i) {
        peak = std::max({peak, std::fabs(double{s.left[i]}), std::fabs(double{s.right[i]})});
    }
    return peak;
}

// Power spectrum of x[from, from + n) under a Hann window (n a power of two),
// reading round the end of x as a loop does.
std::vector<double> PowerSpectrum(const std::vector<float>& x, size_t from, size_t n) {
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < n; ++i) {
        // The window is 0 at the start of the block and 1 in the middle, so the cut edges do not
        // smear energy over the other bins.
        double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / n);
        a[i] = x[(from + i) % x.size()] * w;
    }
    // Puts the input into bit-reversed order, as the in-place passes below need. j counts up from
    // the top bit: for n = 8, i = 1 pairs with 4 and i = 3 with 6. Swapping only when i < j keeps
    // a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    // Each pass joins pairs of spectra of length len / 2 into one of length len. Both inputs are
    // read into u and v before either place is overwritten.
    for (size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / len);
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k) {
                std::complex<double> u = a[i + k];
                std::complex<double> v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
    // The input is real, so the upper half would only mirror the lower. Bin i stands for i * Rate
    // / n Hz. The values are not scaled by n, so only spectra of equal n compare directly.
    std::vector<double> power(n / 2);
    for (size_t i = 0; i < n / 2; ++i) {
        power[i] = std::norm(a[i]);
    }
    return power;
}

// n must be the length the spectrum was made with. Bin 0, the constant offset, is left out, and
// the upper limit is exclusive, so bands that touch share no bin. With n = 4096 a bin is about
// 10.8 Hz wide, and 20 to 200 Hz takes bins 2 to 18.
double BandEnergy(const std::vector<double>& power, size_t n, double lowHz, double highHz) {
    double sum = 0;
    for (size_t bin = 1; bin < power.size(); ++bin) {
        double hz = static_cast<double>(bin) * Rate / n;
        if (hz >= lowHz && hz < highHz) {
            sum += power[bin];
        }
    }
    return sum;
}

// Share of [from, to)'s energy in each band, frame by frame.
std::vector<double> BandShares(const std::vector<float>& x, size_t from, size_t to,
                               const std::vector<std::pair<double, double>>& bands) {
    constexpr size_t n = 4096;
    std::vector<double> energy(bands.size(), 0.0);
    double total = 0;
    // Only whole blocks count: 0.4 s is 17640 frames, so four blocks are measured and the last
    // 1256 frames are left out. A range under 4096 frames would leave the total at 0 and the
    // shares undefined.
    for (size_t at = from; at + n <= to; at += n) {
        std::vector<double> power = PowerSpectrum(x, at, n);
        // The total runs from 20 Hz to 20 kHz whatever bands are asked for, so the shares need not
        // add up to 1.
        total += BandEnergy(power, n, 20, 20000);
        for (size_t b = 0; b < bands.size(); ++b) {
            energy[b] += BandEnergy(power, n, bands[b].first, bands[b].second);
        }
    }
    for (double& e : energy) {
        e /= total;
    }
    return energy;
}

// Energy of each pitch class between 150 Hz and 2.5 kHz, normalised to sum 1.
std::array<double, 12> Chroma(const std::vector<float>& x, size_t from, size_t to) {
    // Bins of about 5.4 Hz are narrow enough for the lowest notes counted, as a semitone at 150 Hz
    // spans about 9 Hz.
    constexpr size_t n = 8192;
    std::array<double, 12> chroma{};
    for (size_t at = from; at + n <= to; at += n) {
        std::vector<double> power = PowerSpectrum(x, at, n);
        for (size_t bin = 1; bin < power.size(); ++bin) {
            double hz = static_cast<double>(bin) * Rate / n;
            if (hz >= 150 && hz < 2500) {
                // 440 Hz is A, pitch class 9 counted from C. 150 Hz lies about 19 semitones below
                // it, giving -10; adding 12 after the first remainder makes that 2, D, where a
                // plain remainder would stay negative and index outside the array.
                int semitone = static_cast<int>(std::lround(12 * std::log2(hz / 440))) + 9;
                chroma[static_cast<size_t>(((semitone % 12) + 12) % 12)] += power[bin];
            }
        }
    }
    double sum = 0;
    for (double c : chroma) {
        sum += c;
    }
    for (double& c : chroma) {
        c /= sum;
    }
    return chroma;
}

// How strongly the loop's note onsets repeat after each lag: spectral flux on
// hops of OnsetHop samples (150 a second), autocorrelated round the loop.
std::vector<double> OnsetAutocorrelation(const std::vector<float>& x, size_t maxLag) {
    constexpr size_t hop = OnsetHop;
    constexpr size_t n = 1024;
    size_t frames = x.size() / hop;
    std::vector<std::vector<double>> spectra(frames);
    for (size_t f = 0; f < frames; ++f) {
        spectra[f] = PowerSpectrum(x, f * hop, n);
        for (double& p : spectra[f]) {
            // The logarithm lets the start of a quiet note count beside a loud one, and silence
            // stays at 0.
            p = std::log1p(100 * std::sqrt(p));
        }
    }
    std::vector<double> flux(frames, 0.0);
    double mean = 0;
    for (size_t f = 0; f < frames; ++f) {
        // Frame 0 is compared with the last frame, because in a loop that is what comes before it.
        const std::vector<double>& before = spectra[(f + frames - 1) % frames];
        for (size_t bin = 0; bin < n / 2; ++bin) {
            // Only rises count, so a note dying away does not look like an onset.
            flux[f] += std::max(0.0, spectra[f][bin] - before[bin]);
        }
        mean += flux[f] / frames;
    }
    for (double& v : flux) {
        // Without the mean taken off, the constant part of the flux would raise every lag and hide
        // the beat.
        v -= mean;
    }
    std::vector<double> ac(maxLag + 1, 0.0);
    for (size_t lag = 0; lag <= maxLag; ++lag) {
        for (size_t f = 0; f < frames; ++f) {
            ac[lag] += flux[f] * flux[(f + lag) % frames];
        }
    }
    // Runs downwards so that ac[0] is divided last; going up, it would become 1 at once and leave
    // the other lags unscaled. Testing before the decrement also ends the unsigned count cleanly
    // at 0.
    for (size_t lag = maxLag + 1; lag-- > 0;) {
        ac[lag] /= ac[0];
    }
    return ac;
}

// Opens the audio device once for the suite and keeps each decoded sound, since several tests
// measure the same long pieces.
class SoundFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Has to be set before SDL starts its audio, which reads it then; the dummy driver needs
        // no sound hardware.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(Rate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        int rate = 0;
        Uint16 format = 0;
        int channels = 0;
        // The device may open in another format than the one asked for. Decode's four bytes a
        // frame and each length in seconds rest on these three values.
        Mix_QuerySpec(&rate, &format, &channels);
        ASSERT_EQ(rate, Rate);
        ASSERT_EQ(format, AUDIO_S16SYS);
        ASSERT_EQ(channels, 2);
    }

    static void TearDownTestSuite() {
        sounds.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Decodes on the first request and also keeps the empty result of a failure. Adding to a
    // std::map leaves references to its other entries valid, so a test can hold one sound while it
    // asks for the next.
    static const Sound& Get(const std::string& file) {
        auto found = sounds.find(file);
        if (found == sounds.end()) {
            found = sounds.emplace(file, Decode(file)).first;
        }
        return found->second;
    }

    static std::map<std::string, Sound> sounds;
};

std::map<std::string, Sound> SoundFiles::sounds;

std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian, lowest byte first in the file, so the loop starts at the last one: 44 AC 00 00
// gives 0xAC44, or 44100. It takes up to four bytes, and the caller makes sure that they are
// there.
uint32_t Le(const std::vector<unsigned char>& b, size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | b[at + static_cast<size_t>(i)];
    }
    return value;
}

TEST_F(SoundFiles, AreInTheFormatsTheGameLoadsAndSmall) {
    std::vector<unsigned char> wav = ReadBytes(ExplosionFile);
    // Covers the fields read below, which sit at these fixed places because the "fmt " chunk is
    // required to come first.
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Le(wav, 20, 2), 1u) << "PCM";
    EXPECT_EQ(Le(wav, 22, 2), 2u) << "stereo";
    EXPECT_EQ(Le(wav, 24, 4), 44100u);
    EXPECT_EQ(Le(wav, 34, 2), 16u) << "bits a sample";

    uintmax_t total = std::filesystem::file_size(ExplosionFile);
    for (const char* file : {HitFile, Title.file, Battle.file, Boss.file}) {
        std::vector<unsigned char> mp3 = ReadBytes(file);
        ASSERT_GE(mp3.size(), 4u) << file;
        // MPEG-1 Layer III frame sync, 44.1 kHz.
        EXPECT_EQ(mp3[0], 0xFF) << file;
        // The masked bit only says whether a checksum follows the frame header, so FA and FB both
        // pass. Since the frame must begin at byte 0, a file that opens with an ID3 tag fails.
        EXPECT_EQ(mp3[1] & 0xFE, 0xFA) << file;
        EXPECT_EQ((mp3[2] >> 2) & 3, 0) << file;
        total += mp3.size();
    }
    EXPECT_LT(total, 6u * 1024 * 1024);

    for (const char* file : {ExplosionFile, HitFile, Title.file, Battle.file, Boss.file}) {
        EXPECT_FALSE(Get(file).left.empty()) << file << " does not decode";
    }
}

TEST_F(SoundFiles, ExplosionIsABoomWithACrackAndADecayingTail) {
    const Sound& s = Get(ExplosionFile);
    ASSERT_EQ(s.mono.size(), static_cast<size_t>(Rate)) << "one beat at 60 a minute";
    // The boom: most of the first 0.4 s lies below 200 Hz.
    EXPECT_GT(BandShares(s.mono, 0, Rate * 4 / 10, {{20, 200}})[0], 0.4);
    // The crack: the first 50 ms are far brighter than the tail.
    double crack = BandEnergy(PowerSpectrum(s.mono, 0, 2048), 2048, 2000, 16000);
    // Uses the same block length as the crack, without which the two energies would not compare.
    // The root turns energy into amplitude for Db, so 20 dB means a hundred times the energy.
    double late = BandEnergy(PowerSpectrum(s.mono, Rate / 2, 2048), 2048, 2000, 16000);
    EXPECT_GT(Db(std::sqrt(crack)) - Db(std::sqrt(late)), 20);
    // The tail: tenth by tenth the level falls, and it is still heard late on.
    std::vector<double> tenths;
    for (size_t t = 0; t < 10; ++t) {
        tenths.push_back(Db(Rms(s.mono, t * Rate / 10, (t + 1) * Rate / 10)));
    }
    // Starts at 2, so tenth 1 is never held against tenth 0 and the boom may still swell after the
    // strike.
    for (size_t t = 2; t < 10; ++t) {
        EXPECT_LT(tenths[t], tenths[t - 1]) << "tenth " << t;
    }
    EXPECT_GT(tenths[7], -60);
    EXPECT_GT(tenths[0] - tenths[9], 20);
}

TEST_F(SoundFiles, HitIsShortAndSharp) {
    const Sound& s = Get(HitFile);
    ASSERT_EQ(s.mono.size(), static_cast<size_t>(Rate * 3 / 10)) << "one beat at 200 a minute";
    double peak = 0;
    size_t peakAt = 0;
    for (size_t i = 0; i < s.mono.size(); ++i) {
        if (std::fabs(s.mono[i]) > peak) {
            peak = std::fabs(s.mono[i]);
            peakAt = i;
        }
    }
    EXPECT_LT(peakAt, static_cast<size_t>(Rate / 50)) << "the loudest moment comes at once";
    // Within 12 dB means that the first 10 ms average at least about a quarter of the peak, which
    // a slow start would not reach.
    EXPECT_GT(Db(Rms(s.mono, 0, Rate / 100)), Db(peak) - 12) << "no fade-in";
    EXPECT_GT(
        Db(Rms(s.mono, 0, Rate / 20)) - Db(Rms(s.mono, s.mono.size() - Rate / 20, s.mono.size())),
        20)
        << "over by the end";
}

// The loudest moment of a game: three explosions (the effect's three voices,
// which one frame can start together), a hit (two seconds apart at least,
// so one at a time) and the music. Even with all their peaks at one instant
// the mix stays under full scale.
TEST_F(SoundFiles, LevelsLeaveHeadroomForTheLoudestMomentOfAGame) {
    double loudestMusic = 0;
    for (const MusicFacts& m : Music) {
        loudestMusic = std::max(loudestMusic, Peak(Get(m.file)));
    }
    // Peaks add as amplitudes, so the sum is taken before Db. The limit of -0.5 dB lets it reach
    // about 0.94 of full scale.
    const double together = 3 * Peak(Get(ExplosionFile)) + Peak(Get(HitFile)) + loudestMusic;
    EXPECT_LE(Db(together), -0.5);
}

// The effects stand out over the music as they strike, and the music is
// still heard.
TEST_F(SoundFiles, TheEffectsStrikeAboveTheMusic) {
    for (const char* effect : {ExplosionFile, HitFile}) {
        const Sound& s = Get(effect);
        // Measured like the stereo Rms but over the first tenth of a second only, since the decay
        // would pull a whole effect's level down. The music must then average about half this
        // amplitude or less.
        const double strike = Db(std::sqrt(0.5 * (std::pow(Rms(s.left, 0, Rate / 10), 2) +
                                                  std::pow(Rms(s.right, 0, Rate / 10), 2))));
        for (const MusicFacts& m : Music) {
            EXPECT_LE(Db(Rms(Get(m.file))), strike - 6) << m.file << " against " << effect;
        }
    }
    for (const MusicFacts& m : Music) {
        EXPECT_GE(Db(Rms(Get(m.file))), -30) << m.file << " is too faint to hear";
    }
}

TEST_F(SoundFiles, MusicLoopsSeamlessly) {
    for (const MusicFacts& m : Music) {
        SCOPED_TRACE(m.file);
        const Sound& s = Get(m.file);
        // Exactly the score's length: no encoder delay or padding left over.
        ASSERT_EQ(s.mono.size(), BeatFrames(m) * 4 * static_cast<size_t>(m.bars));
        for (const std::vector<float>* channel : {&s.left, &s.right}) {
            const std::vector<float>& x = *channel;
            std::vector<float> steps;
            for (size_t i = 1; i < x.size(); ++i) {
                steps.push_back(std::fabs(x[i] - x[i - 1]));
            }
            // Puts the step that 99 in 100 do not exceed at its sorted place without sorting the
            // rest, so only that one entry may be read by position. The jump from the last sample
            // to the first must be no larger than it.
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
            float typical = steps[steps.size() * 99 / 100];
            EXPECT_LE(std::fabs(x.front() - x.back()), typical) << "a click at the seam";
        }
        // Neither end is silent, and the level runs on across the seam.
        size_t edge = Rate / 20;
        double end = Db(Rms(s.mono, s.mono.size() - edge, s.mono.size()));
        double start = Db(Rms(s.mono, 0, edge));
        EXPECT_GT(end, -45);
        EXPECT_GT(start, -45);
        EXPECT_LT(std::fabs(end - start), 12);
    }
}

TEST_F(SoundFiles, MusicHasBassMelodyAndABeatAtTheScoresTempo) {
    // Keyed by tempo, which works because the three tempos differ; two pieces of equal tempo would
    // overwrite each other.
    std::map<int, size_t> beatLags;
    for (const MusicFacts& m : Music) {
        SCOPED_TRACE(m.file);
        const Sound& s = Get(m.file);
        std::vector<double> shares =
            BandShares(s.mono, 0, s.mono.size(), {{30, 250}, {250, 4000}, {5000, 16000}});
        EXPECT_GT(shares[0], 0.1) << "bass";
        EXPECT_GT(shares[1], 0.1) << "melody and chords";
        if (m.drums) {
            EXPECT_GT(shares[2], 0.005) << "hats and cymbals";
        }
        // The onsets repeat most strongly at the beat among lags near it.
        size_t beat = BeatFrames(m) / OnsetHop;
        // Computed as far as the largest lag read below, 130 hops for the title, whose beat is
        // 100.
        std::vector<double> ac = OnsetAutocorrelation(s.mono, beat * 13 / 10);
        // The search runs from 0.7 to 1.3 of a beat, 70 to 130 hops for the title. Half a beat and
        // two beats stay outside, as they can repeat just as strongly.
        size_t best = beat * 7 / 10;
        for (size_t lag = best; lag <= beat * 13 / 10; ++lag) {
            if (ac[lag] > ac[best]) {
                best = lag;
            }
        }
        EXPECT_NEAR(static_cast<double>(best), static_cast<double>(beat), 1.0);
        EXPECT_GT(ac[beat], 0.3);
        // Three quarters of a beat is 75 hops for the title and 45 for the battle music. A steady
        // drone would score about as high there as on the beat.
        EXPECT_LT(ac[beat * 3 / 4], ac[beat] - 0.3) << "no pulse between the beats";
        beatLags[m.tempo] = best;
    }
    EXPECT_LT(beatLags[Boss.tempo], beatLags[Battle.tempo]) << "the boss music is faster";
    EXPECT_LT(beatLags[Battle.tempo], beatLags[Title.tempo]) << "the title music is calmer";
}

TEST_F(SoundFiles, MusicStaysInItsKeyAndMode) {
    for (const MusicFacts& m : Music) {
        SCOPED_TRACE(m.file);
        const Sound& s = Get(m.file);
        std::array<double, 12> chroma = Chroma(s.mono, 0, s.mono.size());
        double inScale = 0;
        // Wraps past B: D major has tonic 2, so its seventh, 11 above, is pitch class 1. Energy
        // spread evenly over the twelve classes would give 7 / 12, about 0.58, well under the
        // limit.
        for (int degree : m.scale) {
            inScale += chroma[static_cast<size_t>((m.tonic + degree) % 12)];
        }
        EXPECT_GT(inScale, 0.85);
        // The third above the tonic tells major (title) from minor (play music).
        double minorThird = chroma[static_cast<size_t>((m.tonic + 3) % 12)];
        double majorThird = chroma[static_cast<size_t>((m.tonic + 4) % 12)];
        if (m.scale[2] == 4) {
            EXPECT_GT(majorThird, 2 * minorThird);
        } else {
            EXPECT_GT(minorThird, 2 * majorThird);
        }
    }
}

TEST_F(SoundFiles, PhrasesRepeatAndVary) {
    for (const MusicFacts& m : Music) {
        SCOPED_TRACE(m.file);
        const Sound& s = Get(m.file);
        // The title has 8 such phrases, the battle music 12 and the boss's 14, with none left
        // over.
        size_t phrase = BeatFrames(m) * 8;  // two bars
        std::vector<std::array<double, 12>> chromas;
        for (size_t at = 0; at + phrase <= s.mono.size(); at += phrase) {
            chromas.push_back(Chroma(s.mono, at, at + phrase));
        }
        double most = 0;
        double least = 1;
        double closestWave = 1e9;
        for (size_t a = 0; a < chromas.size(); ++a) {
            // Starting at a + 1 takes each pair once and never sets a phrase against itself, which
            // would look like a perfect copy.
            for (size_t b = a + 1; b < chromas.size(); ++b) {
                double dot = 0, na = 0, nb = 0;
                for (size_t k = 0; k < 12; ++k) {
                    dot += chromas[a][k] * chromas[b][k];
                    na += chromas[a][k] * chromas[a][k];
                    nb += chromas[b][k] * chromas[b][k];
                }
                // The cosine between the two pitch profiles: 1 when the classes have the same
                // proportions, 0 when they share none.
                double similarity = dot / std::sqrt(na * nb);
                most = std::max(most, similarity);
                least = std::min(least, similarity);
                double diff = 0, ref = 0;
                for (size_t i = 0; i < phrase; ++i) {
                    double d = s.mono[a * phrase + i] - s.mono[b * phrase + i];
                    diff += d * d;
                    ref += static_cast<double>(s.mono[a * phrase + i]) * s.mono[a * phrase + i];
                }
                // The difference is relative to the level of phrase a, so an exact copy gives 0.
                // This catches what the pitch profiles cannot: two phrases on the same harmony may
                // match there and still be played differently.
                closestWave = std::min(closestWave, std::sqrt(diff / ref));
            }
        }
        EXPECT_GT(most, 0.95) << "a phrase comes back";
        EXPECT_LT(least, 0.8) << "the harmony moves on between phrases";
        EXPECT_GT(closestWave, 0.1) << "no phrase is a plain copy of another";
    }
}

// Runs the synth on the scores whose names start with `prefix`, into a fresh
// scratch directory, which it returns.
std::filesystem::path RunSynth(const std::string& options, const std::string& prefix) {
    std::filesystem::path scores =
        std::filesystem::path(PYROSKIP_SOURCE_DIR) / "tools/synth/scores";
    // The process number keeps test runs side by side out of each other's folder. Clearing it
    // first means that a file found there later was made by this run.
    std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("pyroskip-sounds-" + std::to_string(getpid()));
    std::filesystem::remove_all(out);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(scores)) {
        if (entry.path().extension() == ".txt" &&
            entry.path().filename().string().starts_with(prefix)) {
            files.push_back(entry.path().string());
        }
    }
    // A directory is listed in no fixed order; sorting makes the command the same each time.
    std::sort(files.begin(), files.end());
    std::string command =
        std::string("'") + PYROSKIP_SYNTH + "' " + options + " '" + out.string() + "'";
    for (const std::string& file : files) {
        command += " '" + file + "'";
    }
    command += " > /dev/null";
    // Only notes a failure and still returns the folder, so the caller's own checks then fail on
    // files that are not there.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return out;
}

// The samples of a 16-bit stereo WAVE file, interleaved.
std::vector<int16_t> ReadWavSamples(const std::string& path) {
    std::vector<unsigned char> bytes = ReadBytes(path);
    std::vector<int16_t> samples;
    // The chunks begin after the 12 bytes of RIFF header. Each has a four-letter name and a size,
    // so walking from one to the next finds "data" wherever it stands.
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        uint32_t size = Le(bytes, at + 4, 4);
        if (std::string(bytes.begin() + at, bytes.begin() + at + 4) == "data") {
            // Stops at the end of the chunk or of the file, whichever comes first, so a file cut
            // short gives fewer samples instead of a read past its end. The cast restores the
            // sign: 65535 becomes -1.
            for (size_t i = at + 8; i + 1 < at + 8 + size && i + 1 < bytes.size(); i += 2) {
                samples.push_back(static_cast<int16_t>(Le(bytes, i, 2)));
            }
            break;
        }
        at += 8 + size;
    }
    return samples;
}

TEST_F(SoundFiles, RegeneratingGivesTheSameFiles) {
    std::filesystem::path out = RunSynth("", "");
    EXPECT_EQ(ReadBytes((out / "se_sorabeat_explosion06.wav").string()), ReadBytes(ExplosionFile));
    for (const char* file : {HitFile, Title.file, Battle.file, Boss.file}) {
        std::string fresh = (out / std::filesystem::path(file).filename()).string();
        // Decoded directly rather than through Get, which would keep the sound of a file about to
        // be deleted. An MP3 only has to match in length, while the WAVE file above must match
        // byte for byte.
        EXPECT_EQ(Decode(fresh).mono.size(), Get(file).mono.size()) << file;
    }
    std::filesystem::remove_all(out);
}

// Looping playback must sound as if the piece were played twice straight
// through: the synth's two-pass rendering is the reference, and the decoded
// file must follow the loop it was made from right up to both ends.
TEST_F(SoundFiles, MusicLoopsLikeAPlayThrough) {
    std::filesystem::path out = RunSynth("--seam-reference", "bgm_");
    for (const MusicFacts& m : Music) {
        SCOPED_TRACE(m.file);
        std::string name = std::filesystem::path(m.file).filename().string();
        std::vector<int16_t> loop = ReadWavSamples((out / (name + ".loop.wav")).string());
        std::vector<int16_t> twice = ReadWavSamples((out / (name + ".twice.wav")).string());
        // Counted in samples, two a frame, so twice the number of frames.
        ASSERT_EQ(loop.size(), 2 * BeatFrames(m) * 4 * static_cast<size_t>(m.bars));
        ASSERT_EQ(twice.size(), 2 * loop.size());
        int worst = 0;
        for (size_t i = 0; i < twice.size(); ++i) {
            // The remainder lays the second pass over the loop again, so notes ringing on across
            // the seam must already be in the loop's opening. A difference of one 16-bit step is
            // allowed.
            worst = std::max(worst, std::abs(twice[i] - loop[i % loop.size()]));
        }
        EXPECT_LE(worst, 1) << "the loop differs from a straight play-through";

        const Sound& decoded = Get(m.file);
        ASSERT_EQ(decoded.left.size() * 2, loop.size());
        // Sample for sample in step: no shift from the encoder's delay.
        std::array<double, 7> misfit{};
        // Tries the decoded left side up to three frames early or late. i begins at 3 and stops
        // three short of the end, so i + lag stays inside the loop for each lag.
        for (int lag = -3; lag <= 3; ++lag) {
            for (size_t i = 3; i + 3 < decoded.left.size(); ++i) {
                double d = decoded.left[i] - loop[2 * (i + lag)] / 32768.0;
                misfit[static_cast<size_t>(lag + 3)] += d * d;
            }
        }
        // Entry 3 is lag 0, so the best match must be the one without a shift.
        EXPECT_EQ(std::min_element(misfit.begin(), misfit.end()) - misfit.begin(), 3);
        // Both ends are as faithful as the middle.
        constexpr size_t window = 1152;
        std::vector<double> errors;
        // Whole windows only: the title's 1881600 frames make 1633 of them and leave 384 frames
        // unmeasured at the end.
        for (size_t at = 0; at + window <= decoded.left.size(); at += window) {
            double error = 0;
            double signal = 0;
            for (size_t i = at; i < at + window; ++i) {
                for (size_t side = 0; side < 2; ++side) {
                    double ref = loop[2 * i + side] / 32768.0;
                    double got = side == 0 ? decoded.left[i] : decoded.right[i];
                    error += (got - ref) * (got - ref);
                    signal += ref * ref;
                }
            }
            // Error relative to the signal; the floor avoids a division by zero in a silent
            // window.
            errors.push_back(std::sqrt(error / std::max(signal, 1e-12)));
        }
        // Both ends must be read before the sort, which loses the order in time.
        double first = errors.front();
        double last = errors.back();
        std::sort(errors.begin(), errors.end());
        // The error that 95 in 100 windows do not exceed. The ends may be a quarter worse, so a
        // fade or a gap left there by the encoder would stand out.
        double typical = errors[errors.size() * 95 / 100];
        EXPECT_LE(first, 1.25 * typical);
        EXPECT_LE(last, 1.25 * typical);
    }
    std::filesystem::remove_all(out);
}

// A mistake in a score stops the tool with one line naming the file and line.
TEST(SoundTool, RejectsBadScoresNamingFileAndLine) {
    struct Case {
        const char* body;
        int line;
        const char* says;
    };
    const std::string header = "out x.wav\nformat wav\ntempo 150\ninstrument lead wave=sine\n";
    const Case cases[] = {
        {"pattern A 1\nlead c4 - q4 .\nsong A\n", 6, "'q4' is not a note"},
        {"pattern A 1\nlead - c4 . .\nsong A\n", 6, "holds no note"},
        {"pattern A 2\nlead | c4 - | d4 - - |\nsong A\n", 6, "of equal length"},
        {"pattern A 1\nlead c4 d4 e4\nsong A\n", 6, "do not divide"},
        {"pattern A 1\nbass c4\nsong A\n", 6, "unknown instrument 'bass'"},
        {"pattern A 1\nlead c4\nsong B\n", 7, "unknown pattern 'B'"},
        {"instrument pad wave=buzz\n", 5, "unknown wave 'buzz'"},
        {"tempo 168\n", 5, "whole number of samples"},
    };
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("pyroskip-bad-scores-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::filesystem::path score = dir / "score.txt";
        // The stream closes at the end of this statement, so the tool finds the whole score on
        // disk.
        std::ofstream(score) << header << c.body;
        std::filesystem::path errors = dir / "errors.txt";
        std::string command = std::string("'") + PYROSKIP_SYNTH + "' '" + dir.string() + "' '" +
                              score.string() + "' > /dev/null 2> '" + errors.string() + "'";
        EXPECT_NE(std::system(command.c_str()), 0);
        std::vector<unsigned char> bytes = ReadBytes(errors.string());
        std::string text(bytes.begin(), bytes.end());
        // rfind from position 0 can match only at the very start, so the message has to open with
        // the file and line.
        EXPECT_EQ(text.rfind(score.string() + ":" + std::to_string(c.line) + ": ", 0), 0u) << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        // The cases share this folder, so a sound written by any of them would show here.
        EXPECT_FALSE(std::filesystem::exists(dir / "x.wav"));
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
