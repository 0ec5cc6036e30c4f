/*
 * Turns the floating-point mix into interleaved 16-bit samples and writes such samples as a WAVE
 * file. The file is first built in memory by helpers that append little-endian fields, with the
 * header sizes worked out from the sample count, and then written in one call.
 */
#include "pcm_out.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::vector<int16_t> ToPcm16(const StereoBuffer& mix) {
    std::vector<int16_t> out(mix.left.size() * 2);
    for (size_t i = 0; i < mix.left.size(); ++i) {
        for (int side = 0; side < 2; ++side) {
            double x = (side == 0 ? mix.left[i] : mix.right[i]) * 32767.0;
            // Full scale is 32767 both ways, so -32768 is never produced. A sample of 0.5 gives
            // 16383.5, which lround takes away from zero to 16384.
            out[2 * i + side] = static_cast<int16_t>(std::clamp(std::lround(x), -32767L, 32767L));
        }
    }
    return out;
}

namespace {

void Put16(std::vector<unsigned char>& bytes, uint32_t value) {
    bytes.push_back(static_cast<unsigned char>(value & 0xFF));
    bytes.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void Put32(std::vector<unsigned char>& bytes, uint32_t value) {
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

void PutTag(std::vector<unsigned char>& bytes, const char* tag) {
    bytes.insert(bytes.end(), tag, tag + 4);
}

}  // namespace

bool WriteWav(const std::string& path, const std::vector<int16_t>& interleaved) {
    const uint32_t dataBytes = static_cast<uint32_t>(interleaved.size() * 2);
    std::vector<unsigned char> bytes;
    PutTag(bytes, "RIFF");
    // Leaves out the eight bytes of the RIFF tag and this size: one second of stereo has 176400
    // data bytes, so 176436 goes here.
    Put32(bytes, 36 + dataBytes);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    Put32(bytes, 16);
    Put16(bytes, 1);  // PCM
    Put16(bytes, 2);  // stereo
    Put32(bytes, SampleRate);
    Put32(bytes, SampleRate * 4);  // bytes a second
    Put16(bytes, 4);               // bytes a frame
    Put16(bytes, 16);
    PutTag(bytes, "data");
    Put32(bytes, dataBytes);
    for (int16_t sample : interleaved) {
        Put16(bytes, static_cast<uint16_t>(sample));
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file != nullptr) {
        // Closing can still fail while it flushes buffered bytes. It stands first in the test so
        // that it runs even after a short write.
        ok = std::fclose(file) == 0 && ok;
    }
    if (!ok) {
        std::fprintf(stderr, "pyroskip-synth: cannot write %s\n", path.c_str());
    }
    return ok;
}
