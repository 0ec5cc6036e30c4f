// The generator behind Rand, for tests that check it against the published
// output of the reference generator.
#pragma once

#include <cstdint>

// The next raw 32-bit output; not counted as a Rand draw.
uint32_t NextRandomWord();

// The generator's whole state, draw count included, so that a benchmark can
// play the same frame again and again.
struct RandomState {
    uint32_t words[624];
    int next;
    uint64_t draws;
};

void SaveRandomState(RandomState* out);
void RestoreRandomState(const RandomState& saved);

// The trace counts the draws since the run began: a process that starts a
// second run counts them from zero again, as a new process would.
void ResetDrawCount();
