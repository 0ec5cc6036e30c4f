// Input scripts of the headless runner: one frame per line, or HELD*COUNT for
// COUNT frames, written as in replay/input_words.h. Blank lines and text
// after '#' are ignored. A script is played with NextWord.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "replay/input_words.h"

using ScriptRun = WordRun;

struct InputScript {
    std::vector<ScriptRun> runs;
    uint64_t totalFrames;
};

// False on the first malformed line, with its 1-based number and the reason.
bool ParseInputScript(const std::string& text, InputScript* script, int* errorLine,
                      std::string* errorReason);
