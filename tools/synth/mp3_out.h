// MP3 through the `lame` encoder. A loop is encoded with some of its end
// before it and some of its start after it, and the encoder-delay fields of
// the LAME tag are widened to cover them: a gapless decoder then returns
// exactly the loop, and the codec saw the right neighbours at both edges.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr size_t LoopLeadIn = 2304;   // samples of the loop's end put before it
inline constexpr size_t LoopLeadOut = 1152;  // samples of its start put after it

// False after one line on stderr when encoding fails.
bool WriteMp3(const std::string& path, const std::vector<int16_t>& interleaved, int kbps,
              bool loop);
