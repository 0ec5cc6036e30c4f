// The state after a frame as one JSON line: the runner's trace, and what a
// replay's checksums hash. Every platform writes the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

// Longer than any trace line.
constexpr size_t TraceLineBytes = 512;

// Writes the line, '\n' included, into `line`; returns its length.
size_t FormatTraceLine(char (&line)[TraceLineBytes], int64_t frame);
