#include "mp3_out.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "pcm_out.h"

namespace {

bool Fail(const std::string& path, const std::string& message) {
    std::fprintf(stderr, "pyroskip-synth: %s: %s\n", path.c_str(), message.c_str());
    return false;
}

// CRC-16 as the LAME tag stores it (polynomial 0x8005, reflected, start 0).
uint16_t Crc16(const unsigned char* data, size_t size) {
    uint16_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) != 0 ? static_cast<uint16_t>((crc >> 1) ^ 0xA001)
                                 : static_cast<uint16_t>(crc >> 1);
        }
    }
    return crc;
}

bool Encode(const std::string& path, const std::vector<int16_t>& interleaved, int kbps) {
    if (path.find('\'') != std::string::npos) {
        return Fail(path, "the path may not contain a quote");
    }
    // lame reads a WAVE file more dependably than raw samples on a pipe.
    std::string input = path + ".in.wav";
    if (!WriteWav(input, interleaved)) {
        return false;
    }
    std::string command = "lame --quiet --noreplaygain -m j -b " + std::to_string(kbps) + " '" +
                          input + "' '" + path + "'";
    int status = std::system(command.c_str());
    std::remove(input.c_str());
    if (status != 0) {
        return Fail(path, "lame failed (is Debian's lame package installed?)");
    }
    return true;
}

// Widens the encoder delay and padding of the LAME tag in the first frame.
bool WidenGaplessFields(const std::string& path, size_t extraDelay, size_t extraPadding) {
    std::vector<unsigned char> file;
    {
        std::ifstream in(path, std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (file.size() < 400 || file[0] != 0xFF || (file[1] & 0xFE) != 0xFA) {
        return Fail(path, "lame's output does not start with an MPEG-1 Layer III frame");
    }
    size_t sideInfo = (file[3] >> 6) == 3 ? 17 : 32;
    size_t xing = 4 + sideInfo;
    std::string xingId(file.begin() + xing, file.begin() + xing + 4);
    if (xingId != "Info" && xingId != "Xing") {
        return Fail(path, "lame wrote no Info tag");
    }
    uint32_t flags = static_cast<uint32_t>(file[xing + 7]);
    size_t lame = xing + 8 + ((flags & 1) ? 4 : 0) + ((flags & 2) ? 4 : 0) +
                  ((flags & 4) ? 100 : 0) + ((flags & 8) ? 4 : 0);
    if (std::string(file.begin() + lame, file.begin() + lame + 4) != "LAME") {
        return Fail(path, "lame wrote no LAME tag");
    }
    size_t crcAt = lame + 34;
    uint16_t stored = static_cast<uint16_t>(file[crcAt] << 8 | file[crcAt + 1]);
    if (Crc16(file.data(), crcAt) != stored) {
        return Fail(path, "the LAME tag is not laid out as expected (CRC mismatch)");
    }
    size_t field = lame + 21;
    size_t delay = static_cast<size_t>(file[field] << 4 | file[field + 1] >> 4) + extraDelay;
    size_t padding =
        static_cast<size_t>((file[field + 1] & 0x0F) << 8 | file[field + 2]) + extraPadding;
    if (delay > 4095 || padding > 4095) {
        return Fail(path, "the widened encoder delay or padding does not fit the LAME tag");
    }
    file[field] = static_cast<unsigned char>(delay >> 4);
    file[field + 1] = static_cast<unsigned char>((delay & 0x0F) << 4 | padding >> 8);
    file[field + 2] = static_cast<unsigned char>(padding & 0xFF);
    uint16_t crc = Crc16(file.data(), crcAt);
    file[crcAt] = static_cast<unsigned char>(crc >> 8);
    file[crcAt + 1] = static_cast<unsigned char>(crc & 0xFF);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    out.close();
    if (!out) {
        return Fail(path, "cannot rewrite the file");
    }
    return true;
}

}  // namespace

bool WriteMp3(const std::string& path, const std::vector<int16_t>& interleaved, int kbps,
              bool loop) {
    if (!loop) {
        return Encode(path, interleaved, kbps);
    }
    const size_t frames = interleaved.size() / 2;
    if (frames < LoopLeadIn + LoopLeadOut) {
        return Fail(path, "a loop this short cannot be wrapped");
    }
    std::vector<int16_t> wrapped;
    wrapped.reserve(interleaved.size() + 2 * (LoopLeadIn + LoopLeadOut));
    wrapped.insert(wrapped.end(), interleaved.end() - 2 * LoopLeadIn, interleaved.end());
    wrapped.insert(wrapped.end(), interleaved.begin(), interleaved.end());
    wrapped.insert(wrapped.end(), interleaved.begin(), interleaved.begin() + 2 * LoopLeadOut);
    return Encode(path, wrapped, kbps) && WidenGaplessFields(path, LoopLeadIn, LoopLeadOut);
}
