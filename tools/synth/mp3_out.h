// MP3 through the `lame` encoder. LAME records its encoder delay and padding
// in the LAME tag, and a gapless decoder (SDL_mixer's mpg123 on Debian)
// trims both, so a loop decodes to exactly its own samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// False after one line on stderr when encoding fails.
bool WriteMp3(const std::string& path, const std::vector<int16_t>& interleaved, int kbps);
