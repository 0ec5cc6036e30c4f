// Input scripts of the headless runner: one frame per line, or HELD*COUNT for
// COUNT frames, written as in replay/input_words.h. Blank lines and text
// after '#' are ignored.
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

// Steps through a script frame by frame; past its end nothing is held.
struct ScriptCursor {
    size_t run;
    uint64_t frameInRun;
};

uint32_t NextScriptWord(const InputScript& script, ScriptCursor* cursor);
