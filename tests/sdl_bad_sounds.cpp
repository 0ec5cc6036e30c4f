// Broken sound files, through the real loader and the game's real start-up:
// a broken file costs only its own sound, with one line on stderr naming it;
// the game starts, plays and the other sounds still sound.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/sound_decode.h"
#include "platform/sdl/sound_decodes.h"
#include "sdl_game_fixture.h"

namespace {

using namespace sdlgame;
namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

Bytes ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

Bytes RandomBytes(uint32_t seed, size_t size) {
    std::mt19937 generator(seed);
    Bytes bytes(size);
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(generator());
    }
    return bytes;
}

// ---- The breakages ------------------------------------------------------------

void MakeEmpty(const fs::path& path) {
    WriteAll(path, {});
}

void CutToHalf(const fs::path& path) {
    Bytes bytes = ReadAll(path);
    bytes.resize(bytes.size() / 2);
    WriteAll(path, bytes);
}

// Less than the stream's first frame.
void CutToFewHundredBytes(const fs::path& path) {
    Bytes bytes = ReadAll(path);
    bytes.resize(300);
    WriteAll(path, bytes);
}

void FillWithRandomBytes(const fs::path& path) {
    WriteAll(path, RandomBytes(20240601, 64 * 1024));
}

// A format chunk that claims no channels.
void BreakWaveHeader(const fs::path& path) {
    Bytes bytes = ReadAll(path);
    const char* const tag = "fmt ";
    auto fmt = std::search(bytes.begin(), bytes.end(), tag, tag + 4);
    ASSERT_NE(fmt, bytes.end());
    const size_t channels = static_cast<size_t>(fmt - bytes.begin()) + 10;
    bytes[channels] = 0;
    bytes[channels + 1] = 0;
    WriteAll(path, bytes);
}

// A tracker module (no samples, one pattern) under an MP3's name: the
// mixer's module player would take it and decode it at length.
Bytes TrackerModule() {
    Bytes bytes(1084 + 1024, 0);
    std::memcpy(bytes.data(), "hostile", 7);
    bytes[950] = 1;  // song length in patterns
    std::memcpy(bytes.data() + 1080, "M.K.", 4);
    return bytes;
}

void ReplaceWithTrackerModule(const fs::path& path) {
    WriteAll(path, TrackerModule());
}

// Two small files that once cost the game far more than their own sound.
// A tag's frame that claims 4 GB, which the mixer would allocate and copy
// from a 100-byte tag; behind it three MPEG-2.5 frames (8 kbit/s, 8 kHz).
Bytes Mp3WithAFrameClaiming4Gigabytes() {
    Bytes bytes = {'I',  'D', '3', 3,   0,   0,    0,    0,    0,
                   0x64, 'T', 'C', 'O', 'P', 0xFF, 0x04, 0x00, 0x40};
    bytes.resize(bytes.size() + 92, 0);
    for (int i = 0; i < 3; ++i) {
        const Bytes frame = {0xFF, 0xE3, 0x18, 0xC0};
        bytes.insert(bytes.end(), frame.begin(), frame.end());
        bytes.resize(bytes.size() + 68, 0);
    }
    return bytes;
}

// A tag of version 0xFF that the mixer would not read as a tag, hiding 7.2 MB
// of those frames: 7,200 s to decode.
Bytes Mp3HidingTwoHoursInATagOfUnknownVersion() {
    constexpr uint32_t Hidden = 100000 * 72;
    Bytes bytes = {'I',
                   'D',
                   '3',
                   0xFF,
                   0,
                   0,
                   static_cast<uint8_t>(Hidden >> 21 & 0x7F),
                   static_cast<uint8_t>(Hidden >> 14 & 0x7F),
                   static_cast<uint8_t>(Hidden >> 7 & 0x7F),
                   static_cast<uint8_t>(Hidden & 0x7F)};
    for (uint32_t i = 0; i < Hidden / 72 + 1; ++i) {
        const Bytes frame = {0xFF, 0xE3, 0x18, 0xC0};
        bytes.insert(bytes.end(), frame.begin(), frame.end());
        bytes.resize(bytes.size() + 68, 0);
    }
    return bytes;
}

void ReplaceWithFrameClaiming4Gigabytes(const fs::path& path) {
    WriteAll(path, Mp3WithAFrameClaiming4Gigabytes());
}

void ReplaceWithTwoHoursHiddenInATag(const fs::path& path) {
    WriteAll(path, Mp3HidingTwoHoursInATagOfUnknownVersion());
}

// ---- Start-up with one file broken ----------------------------------------------

struct BrokenFileCase {
    const char* name;
    int file;  // index into SoundFiles
    void (*breakIt)(const fs::path& path);
};

void PrintTo(const BrokenFileCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenSoundFileTest : public ::testing::TestWithParam<BrokenFileCase> {
protected:
    void TearDown() override { ShutdownPlatform(); }
    ScopedEnv audio_{"SDL_AUDIODRIVER", "dummy"};
};

// Stops every sound, then plays each handle once: a loaded one sounds on a
// voice of its own, a failed one does nothing. The sounds are decoded first,
// so that no play waits for a decode while the short ones end.
void ExpectEachLoadedSoundPlays() {
    for (const SoundFile& file : SoundFiles) {
        const int handle = file.resource->handle;
        for (int waited = 0; handle >= 0 && !SoundDecoded(handle) && waited < 30000; ++waited) {
            SDL_Delay(1);
        }
    }
    for (const SoundFile& file : SoundFiles) {
        StopSoundHandle(*file.resource);
    }
    ASSERT_EQ(Mix_Playing(-1), 0);
    int sounding = 0;
    for (const SoundFile& file : SoundFiles) {
        PlaySoundHandle(*file.resource, PlayOnce);
        sounding += file.resource->handle >= 0 ? 1 : 0;
        EXPECT_EQ(Mix_Playing(-1), sounding) << file.name;
    }
}

TEST_P(BrokenSoundFileTest, OnlyThatSoundIsLostWithOneLineNamingIt) {
    const BrokenFileCase& broken = GetParam();
    GameDirectory dir;
    const std::string path = GameDirectory::SoundPath(SoundFiles[broken.file].name);
    broken.breakIt(path);

    const std::string err = StartGameProgram();
    EXPECT_EQ(LineCount(err), 1) << err;
    EXPECT_NE(err.find(path), std::string::npos) << err;
    for (int i = 0; i < 5; ++i) {
        const int handle = SoundFiles[i].resource->handle;
        if (i == broken.file) {
            EXPECT_EQ(handle, -1) << SoundFiles[i].name;
        } else {
            EXPECT_GE(handle, 0) << SoundFiles[i].name;
        }
    }

    // The game plays on: a level-5 game with its music, bombs and all.
    RunGameFrames(5);
    StartLevel(5);
    RunGameFrames(60);
    EXPECT_NE(currentScreen, Title);
    ExpectEachLoadedSoundPlays();
}

INSTANTIATE_TEST_SUITE_P(
    OneFile, BrokenSoundFileTest,
    ::testing::Values(
        BrokenFileCase{"EmptyFile", 4, MakeEmpty},
        BrokenFileCase{"Mp3CutToAFewHundredBytes", 2, CutToFewHundredBytes},
        BrokenFileCase{"RandomBytesNamedMp3", 3, FillWithRandomBytes},
        BrokenFileCase{"WaveWithBrokenHeader", 0, BreakWaveHeader},
        BrokenFileCase{"TrackerModuleNamedMp3", 2, ReplaceWithTrackerModule},
        BrokenFileCase{"TagFrameClaiming4Gigabytes", 4, ReplaceWithFrameClaiming4Gigabytes},
        BrokenFileCase{"TwoHoursHiddenInATagOfUnknownVersion", 1, ReplaceWithTwoHoursHiddenInATag}),
    [](const ::testing::TestParamInfo<BrokenFileCase>& info) { return info.param.name; });

// An MP3 cut in half still holds half a piece of valid frames: it loads
// silently and plays that half (see the decoder test below for what it
// decodes to).
TEST_F(BrokenSoundFileTest, AnMp3CutInHalfLoadsWithoutComplaint) {
    GameDirectory dir;
    CutToHalf(GameDirectory::SoundPath(SoundFiles[1].name));
    const std::string err = StartGameProgram();
    EXPECT_EQ(err, "");
    for (const SoundFile& file : SoundFiles) {
        EXPECT_GE(file.resource->handle, 0) << file.name;
    }
    RunGameFrames(5);
    ExpectEachLoadedSoundPlays();
}

// Each line names both places the file was looked for in full: the working
// directory and the data directory beside the program (bin/../share/pyroskip,
// spelled without the "..").
TEST_F(BrokenSoundFileTest, WithoutBgmAndSeTheGamePlaysInSilenceWithALinePerFile) {
    GameDirectory dir;
    fs::remove_all("BGMandSE");
    const std::string installed =
        fs::canonical("/proc/self/exe").parent_path().parent_path().string() + "/share/pyroskip/";
    const std::string err = StartGameProgram();
    EXPECT_EQ(LineCount(err), 5) << err;
    for (const SoundFile& file : SoundFiles) {
        EXPECT_EQ(file.resource->handle, -1) << file.name;
        const std::string sound = GameDirectory::SoundPath(file.name);
        const std::string line = "pyroskip: cannot read sound file: neither " +
                                 (dir.Path() / sound).string() + " nor " + installed + sound +
                                 " exists\n";
        EXPECT_NE(err.find(line), std::string::npos) << line << "\n" << err;
    }
    RunGameFrames(5);
    StartLevel(5);
    RunGameFrames(60);
    EXPECT_NE(currentScreen, Title);
    ExpectEachLoadedSoundPlays();
}

// ---- The loader on its own --------------------------------------------------------

class SoundLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pyroskip-loader-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        OpenAudio();
        ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), SDL_INIT_AUDIO) << "no dummy audio device";
    }
    void TearDown() override {
        CloseAudio();
        SDL_Quit();
        fs::remove_all(dir);
    }
    // A failed load: -1, one line on stderr naming the file, and no handle
    // used up.
    void ExpectRefused(const fs::path& path, const char* reason = "") {
        testing::internal::CaptureStderr();
        const int handle = LoadSoundHandle(path.c_str(), 3);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(handle, -1) << path;
        EXPECT_EQ(LineCount(err), 1) << path << ": " << err;
        EXPECT_NE(err.find(path.string()), std::string::npos) << err;
        EXPECT_NE(err.find(reason), std::string::npos) << err;
    }
    ScopedEnv audio_{"SDL_AUDIODRIVER", "dummy"};
    fs::path dir;
};

// Random bytes, also behind the first bytes of an MP3 frame, an ID3 tag or a
// RIFF header, which make the decoders look further.
TEST_F(SoundLoaderTest, RandomBytesAreRefusedWhateverTheyStartWith) {
    const Bytes starts[] = {{},
                            {0xFF, 0xFB, 0x90, 0x64},
                            {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0},
                            {'R', 'I', 'F', 'F', 0xFF, 0xFF, 0, 0, 'W', 'A', 'V', 'E'}};
    const size_t sizes[] = {1, 3, 4, 100, 5000, 200 * 1024};
    uint32_t seed = 1;
    for (const Bytes& start : starts) {
        for (size_t size : sizes) {
            Bytes bytes = start;
            const Bytes tail = RandomBytes(seed++, size);
            bytes.insert(bytes.end(), tail.begin(), tail.end());
            const fs::path path = dir / ("random-" + std::to_string(seed) + ".mp3");
            WriteAll(path, bytes);
            ExpectRefused(path);
        }
    }
}

// A mono 16-bit PCM WAVE file of 0.1 s of a quiet tone, with one field of
// its header changed or one of its chunks left out.
struct WaveHeader {
    const char* form = "WAVE";
    bool withFormat = true;
    uint32_t formatSize = 16;
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t blockAlign = 2;
    uint16_t bits = 16;
    bool withData = true;
    uint32_t dataSamples = 2205;
};

void PutLittleEndian(Bytes& out, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void PutTag(Bytes& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

Bytes MakeWave(const WaveHeader& h) {
    Bytes body;
    PutTag(body, h.form);
    if (h.withFormat) {
        Bytes fields;
        PutLittleEndian(fields, h.formatTag, 2);
        PutLittleEndian(fields, h.channels, 2);
        PutLittleEndian(fields, h.rate, 4);
        PutLittleEndian(fields, h.rate * h.blockAlign, 4);
        PutLittleEndian(fields, h.blockAlign, 2);
        PutLittleEndian(fields, h.bits, 2);
        fields.resize(std::min<size_t>(fields.size(), h.formatSize));
        PutTag(body, "fmt ");
        PutLittleEndian(body, h.formatSize, 4);
        body.insert(body.end(), fields.begin(), fields.end());
    }
    if (h.withData) {
        PutTag(body, "data");
        PutLittleEndian(body, h.dataSamples * 2, 4);
        for (uint32_t i = 0; i < h.dataSamples; ++i) {
            PutLittleEndian(body, (i % 50) * 40, 2);
        }
    }
    Bytes file;
    PutTag(file, "RIFF");
    PutLittleEndian(file, static_cast<uint32_t>(body.size()), 4);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

TEST_F(SoundLoaderTest, WavesWithBrokenHeadersAreRefused) {
    struct Case {
        const char* name;
        WaveHeader header;
    };
    const Case cases[] = {
        {"no-channels", {.channels = 0}},
        {"unknown-format", {.formatTag = 0x1234}},
        {"no-rate", {.rate = 0}},
        {"no-bits", {.bits = 0}},
        {"thirteen-bits", {.bits = 13}},
        {"no-block-align", {.blockAlign = 0}},
        {"short-format", {.formatSize = 8}},
        {"not-wave", {.form = "AVI "}},
        {"no-format-chunk", {.withFormat = false}},
        {"no-data-chunk", {.withData = false}},
        // Well formed, but with nothing in it to play.
        {"no-samples", {.dataSamples = 0}},
    };
    for (const Case& c : cases) {
        const fs::path path = dir / (std::string(c.name) + ".wav");
        WriteAll(path, MakeWave(c.header));
        ExpectRefused(path);
    }
    // The same header unbroken loads, into the first handle: the refused
    // files took none.
    const fs::path good = dir / "good.wav";
    WriteAll(good, MakeWave({}));
    EXPECT_EQ(LoadSoundHandle(good.c_str(), 3), 0);
}

// ---- Hostile files: small files that claim long sounds, other formats ----------

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

Bytes Text(const char* text, size_t size) {
    return Bytes(text, text + size);
}

// Silent MPEG layer III frames: all-zero side information decodes to
// silence. MPEG-1, 32 kbit/s, 32 kHz, mono: 144 bytes and 1152 samples a
// frame. MPEG-2, 8 kbit/s, 16 kHz: 36 bytes and 576 samples.
constexpr uint8_t Mpeg1Header[4] = {0xFF, 0xFB, 0x18, 0xC0};
constexpr uint8_t Mpeg2Header[4] = {0xFF, 0xF3, 0x18, 0xC0};

Bytes SilentFrames(const uint8_t (&header)[4], size_t frameBytes, size_t frames) {
    Bytes bytes;
    for (size_t i = 0; i < frames; ++i) {
        bytes.insert(bytes.end(), header, header + 4);
        bytes.resize(bytes.size() + frameBytes - 4, 0);
    }
    return bytes;
}

size_t Mpeg1FramesFor(double seconds) {
    return static_cast<size_t>(std::ceil(seconds * 32000 / 1152));
}

Bytes SilentMp3(double seconds) {
    return SilentFrames(Mpeg1Header, 144, Mpeg1FramesFor(seconds));
}

const Bytes EmptyId3Tag = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0};

Bytes VocFile() {
    Bytes bytes = Text("Creative Voice File\x1A\x1A\x00\x0A\x01\x29\x11", 26);
    // One sound block of 16 MB of 8-bit samples at 3906 Hz, of which 100 are here.
    const Bytes block = {1, 0xFF, 0xFF, 0xFF, 0, 0};
    bytes.insert(bytes.end(), block.begin(), block.end());
    bytes.resize(bytes.size() + 100, 0x80);
    return bytes;
}

struct HostileSound {
    const char* name;
    const char* file;
    Bytes bytes;
    const char* reason;  // part of the refusal line
};

// Each file is refused before any decoder sees it, with one line naming the
// file and why; none of them costs time or memory to refuse.
TEST_F(SoundLoaderTest, HostileFilesAreRefusedBeforeDecoding) {
    WaveHeader tenHertz;
    tenHertz.rate = 10;
    tenHertz.blockAlign = 2;
    tenHertz.dataSamples = 100000;
    WaveHeader threeChannels;
    threeChannels.channels = 3;
    threeChannels.blockAlign = 6;
    WaveHeader floats;
    floats.formatTag = 3;
    floats.bits = 32;
    floats.blockAlign = 4;
    // 16-bit mono at 8 kHz, one second over two minutes: 1.9 MB.
    WaveHeader overLong;
    overLong.rate = 8000;
    overLong.dataSamples = 121 * 8000;
    const Bytes noTag = {};
    const HostileSound cases[] = {
        {"tracker module", "module.mp3", TrackerModule(), "not an MP3"},
        {"VOC", "voice.mp3", VocFile(), "not an MP3"},
        {"Ogg", "ogg.mp3", Concat({Text("OggS", 4), RandomBytes(7, 4000)}), "not an MP3"},
        {"MIDI", "midi.mp3", Concat({Text("MThd\0\0\0\6", 8), RandomBytes(8, 200)}), "not an MP3"},
        {"WAVE named .mp3", "wave.mp3", MakeWave({}), "not an MP3"},
        {"MP3 named .wav", "music.wav", SilentMp3(1), "not a WAVE"},
        {"AIFF named .wav", "aiff.wav", Concat({Text("FORM\0\0\1\0AIFF", 12), Bytes(256)}),
         "not a WAVE"},
        {"neither .wav nor .mp3", "sound.ogg", MakeWave({}), "not named .wav or .mp3"},
        {"WAVE at 10 Hz", "slow.wav", MakeWave(tenHertz), "sample rate"},
        {"WAVE of three channels", "three.wav", MakeWave(threeChannels), "mono or stereo"},
        {"WAVE of floats", "float.wav", MakeWave(floats), "not PCM"},
        {"WAVE over two minutes", "long.wav", MakeWave(overLong), "longer than 120 s"},
        {"MP3 of ten minutes", "long.mp3", SilentMp3(600), "longer than 120 s"},
        {"MP3 just over two minutes", "over.mp3", SilentMp3(120.1), "longer than 120 s"},
        // The mixer takes an untagged stream for an MP3 only by an MPEG-1
        // frame; it would try this one as a tracker module.
        {"MPEG-2 without a tag", "mpeg2.mp3", SilentFrames(Mpeg2Header, 36, 100), "not an MP3"},
        {"junk between frames", "junk.mp3", Concat({SilentMp3(1), RandomBytes(9, 7), SilentMp3(1)}),
         "not MPEG audio frames"},
        {"ID3 tag longer than the file", "tag.mp3",
         Concat({Bytes{'I', 'D', '3', 3, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F}, SilentMp3(1)}),
         "nothing after its ID3 tag"},
        {"ID3 tag and no frame", "empty.mp3", Concat({EmptyId3Tag, RandomBytes(10, 500)}),
         "no MPEG audio frame"},
    };
    for (const HostileSound& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / c.file;
        WriteAll(path, c.bytes);
        ExpectRefused(path, c.reason);
    }
}

// What the checks let through decodes to the length its frames or samples
// give, at the mixer's 44100 Hz: a data chunk that claims more than the file
// holds is cut to what is there, an MPEG-2 stream behind a tag plays, and a
// sound just under the length cap still loads.
TEST_F(SoundLoaderTest, FilesTheChecksPassDecodeToTheirOwnLength) {
    WaveHeader claimsFourGigabytes;
    const Bytes wave = MakeWave(claimsFourGigabytes);
    Bytes overclaiming = wave;
    const size_t dataSize = wave.size() - 4 - 2205 * 2;
    overclaiming[dataSize] = 0xF0;
    overclaiming[dataSize + 1] = overclaiming[dataSize + 2] = overclaiming[dataSize + 3] = 0xFF;
    ASSERT_EQ(std::memcmp(overclaiming.data() + dataSize - 4, "data", 4), 0);
    const struct {
        const char* file;
        Bytes bytes;
        double seconds;
    } cases[] = {
        {"claims.wav", overclaiming, 0.1},
        {"mpeg2.mp3", Concat({EmptyId3Tag, SilentFrames(Mpeg2Header, 36, 100)}),
         100 * 576 / 16000.0},
        // Tags of each version, with a frame the mixer would read were it
        // given the tag: it is not.
        {"tag22.mp3",
         Concat({Bytes{'I', 'D', '3', 2, 0, 0, 0,   0,   0,   11, 'T',
                       'T', '2', 0,   0, 5, 0, 'b', 'o', 'o', 'm'},
                 SilentFrames(Mpeg2Header, 36, 100)}),
         100 * 576 / 16000.0},
        {"tag24-footer.mp3",
         Concat({Bytes{'I', 'D', '3', 4,   0, 0x10, 0,    0, 0, 15,  'T', 'I',
                       'T', '2', 0,   0,   0, 5,    0,    0, 0, 'b', 'o', 'o',
                       'm', '3', 'D', 'I', 4, 0,    0x10, 0, 0, 0,   15},
                 SilentMp3(1)}),
         Mpeg1FramesFor(1) * 1152 / 32000.0},
        {"under.mp3", SilentMp3(119.9), Mpeg1FramesFor(119.9) * 1152 / 32000.0},
    };
    for (const auto& c : cases) {
        const fs::path path = dir / c.file;
        WriteAll(path, c.bytes);
        testing::internal::CaptureStderr();
        Mix_Chunk* chunk = DecodeSoundFile(path.c_str());
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_NE(chunk, nullptr) << c.file << ": " << err;
        EXPECT_EQ(err, "") << c.file;
        // 16-bit stereo; the decoder and resampler may add or drop a frame's worth.
        EXPECT_NEAR(chunk->alen / 4 / 44100.0, c.seconds, 0.08) << c.file;
        Mix_FreeChunk(chunk);
    }
}

// What cannot be read as a whole regular file is refused before a byte is
// read: reading from a pipe would wait for a writer for ever, a device may
// never end, and a sparse file may claim any size without taking room.
TEST_F(SoundLoaderTest, WhatCannotBeReadWholeIsRefusedAtOnce) {
    const fs::path directory = dir / "directory.mp3";
    fs::create_directory(directory);
    const fs::path pipe = dir / "pipe.mp3";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const fs::path device = dir / "device.wav";
    fs::create_symlink("/dev/zero", device);
    const fs::path overCap = dir / "over-8-MB.wav";
    const fs::path fiftyGigabytes = dir / "50-GB.wav";
    for (const auto& [path, size] : {std::pair{overCap, uintmax_t{8 << 20} + 1},
                                     std::pair{fiftyGigabytes, uintmax_t{50} << 30}}) {
        WriteAll(path, MakeWave({}));
        fs::resize_file(path, size);
    }
    const struct {
        fs::path path;
        const char* reason;
    } cases[] = {
        {dir / "missing.mp3", "No such file"}, {directory, "directory"},
        {pipe, "not a regular file"},          {device, "not a regular file"},
        {overCap, "larger than 8 MB"},         {fiftyGigabytes, "larger than 8 MB"},
    };
    for (const auto& c : cases) {
        ExpectRefused(c.path, c.reason);
    }
}

// An MP3 cut anywhere decodes to the start of the whole piece, or not at
// all: never to noise. Decoding ends at the cut, so the last frame or two
// before it may differ.
TEST_F(SoundLoaderTest, AnMp3CutShortDecodesToTheStartOfTheWholeOrIsRefused) {
    constexpr size_t LastFramesBytes = 2 * 1152 * 4;
    for (const char* name : {"se_sorabeat_battle07.mp3", "bgm_sorabeat_healing03.mp3"}) {
        const fs::path real = RealSoundDir() / name;
        const Bytes whole = ReadAll(real);
        ASSERT_FALSE(whole.empty()) << real;
        Mix_Chunk* full = DecodeSoundFile(real.c_str());
        ASSERT_NE(full, nullptr);
        const size_t cuts[] = {
            100, 300, 800, 1200, 3000, whole.size() / 4, whole.size() / 2, whole.size() - 1};
        int loaded = 0;
        for (size_t cut : cuts) {
            if (cut >= whole.size()) {
                continue;
            }
            const fs::path path = dir / ("cut-" + std::to_string(cut) + ".mp3");
            WriteAll(path, Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)));
            testing::internal::CaptureStderr();
            Mix_Chunk* chunk = DecodeSoundFile(path.c_str());
            const std::string err = testing::internal::GetCapturedStderr();
            if (chunk == nullptr) {
                EXPECT_EQ(LineCount(err), 1) << path << ": " << err;
                EXPECT_NE(err.find(path.string()), std::string::npos) << err;
                continue;
            }
            ++loaded;
            EXPECT_EQ(err, "") << path;
            ASSERT_LE(chunk->alen, full->alen) << path;
            const size_t same = chunk->alen > LastFramesBytes ? chunk->alen - LastFramesBytes : 0;
            EXPECT_EQ(std::memcmp(chunk->abuf, full->abuf, same), 0) << path << " is not a prefix";
            Mix_FreeChunk(chunk);
        }
        EXPECT_GE(loaded, 3) << name << ": the longer cuts decode";
        Mix_FreeChunk(full);
    }
}

}  // namespace
