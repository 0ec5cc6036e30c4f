// The input word of a run of frames as one line of text, shared by the
// runner's scripts and the replay files: HELD or HELD*COUNT, where HELD is a
// 0x-prefixed hexadecimal word, key names joined by '+' (down left right up
// confirm slow auto), or '.' for nothing held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct WordRun {
    uint32_t padBits;
    uint64_t frames;
};

// Counts beyond this are surely mistakes: it is over a year at 60 frames a second.
constexpr uint64_t MaxRunFrames = 1ull << 32;

// The part of a line before any '#', without the spaces, tabs and carriage
// returns around it.
std::string LineContent(const std::string& line);

// Reads the content of one line; false with the reason when it is malformed.
bool ParseWordRun(const std::string& content, WordRun* run, std::string* reason);

// The line that reads back as `run`: key names where the word has only
// known keys, else the hexadecimal word; "*COUNT" when longer than a frame.
std::string FormatWordRun(const WordRun& run);

// Steps through runs of words frame by frame; past their end nothing is held.
struct WordCursor {
    size_t run;
    uint64_t frameInRun;
};

uint32_t NextWord(const std::vector<WordRun>& runs, WordCursor* cursor);
