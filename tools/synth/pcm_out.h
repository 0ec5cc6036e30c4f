// 16-bit PCM: the mix as the files carry it, and the WAVE container.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dsp.h"

// Interleaved left/right, rounded to the nearest step.
std::vector<int16_t> ToPcm16(const StereoBuffer& mix);

// False after one line on stderr when the file cannot be written.
bool WriteWav(const std::string& path, const std::vector<int16_t>& interleaved);
