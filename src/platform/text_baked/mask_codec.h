// Run-length code for 8-bit coverage masks, which are mostly runs of 0 and
// 255 with short antialiased ramps between: the built-in glyphs stay small.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Control bytes: 0x00..0x3F a run of 1..64 zeros, 0x40..0x7F a run of 1..64
// full bytes (255), 0x80..0xFF 1..128 literal bytes that follow.
void EncodeMask(const uint8_t* mask, size_t size, std::vector<uint8_t>& out);
// Decodes exactly `size` bytes into `mask`; returns the code bytes used, or 0
// when the code is malformed or does not end within `codeSize`.
size_t DecodeMask(const uint8_t* code, size_t codeSize, uint8_t* mask, size_t size);
