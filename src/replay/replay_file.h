// Replay files: a run of the game as text, small enough to share. The format
// is described in docs/replays.md. Reading is strict, because a replay is
// outside input: anything the writer would not have written is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform.h"
#include "replay/input_words.h"

constexpr int ReplayFormatVersion = 1;
// A checksum after every second of the kept part.
constexpr int64_t FramesPerCheck = 60;
// A day of frames: longer runs are surely not replays.
constexpr int64_t MaxReplayFrames = 24 * 60 * 60 * 60;
constexpr size_t MaxReplayBytes = 16u << 20;
// An hour of frames before the kept part: playback goes through the run-up
// frame by frame, and an hour of the busiest play takes a few seconds. A
// replay with more is refused, and none is written.
constexpr int64_t MaxRunUpFrames = 60 * 60 * 60;

struct ReplayCheck {
    int64_t frame;  // the checksum covers the frames from `start` up to this one
    uint64_t hash;
};

struct Replay {
    std::string gameVersion;
    RunSeeds seeds;
    // The UTC date (YYYY-MM-DD) of the daily challenge it plays, "" for free
    // play: the optional `daily` line after the seeds.
    std::string daily;
    // Frames of run-up before the kept part: playback skips ahead to it.
    int64_t start;
    std::vector<WordRun> runs;
    // One every FramesPerCheck frames of the kept part, and the last frame's.
    std::vector<ReplayCheck> checks;
    int64_t totalFrames;
    // Whether the end line's hash of the lines before it still matches them.
    bool contentIntact;
};

// False with one line saying what is wrong ("line N: ..." where a line is to
// blame): not a replay, another format version, a malformed line, a file cut
// short, anything after the end line. An editor's byte order mark and CRLF
// line ends are read as the writer's plain lines, the end line's hash too.
bool ParseReplay(const std::string& text, Replay* replay, std::string* error);

// The file of a replay whose runs, start and checks are filled in.
std::string FormatReplay(const Replay& replay);

// FNV-1a, 64 bits: the checksums hash the trace lines of the kept frames,
// one after the other, and the end line hashes the bytes before it.
constexpr uint64_t HashStart = 0xcbf29ce484222325ull;
uint64_t HashBytes(uint64_t hash, const char* bytes, size_t length);

// Whether the frame after `frame` frames played ends with a checksum.
bool IsCheckFrame(int64_t start, int64_t frame);
