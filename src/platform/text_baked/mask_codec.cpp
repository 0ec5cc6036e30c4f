/*
 * Packs a mask into control bytes and literal bytes, and unpacks it again. The encoder walks the
 * mask once, choosing a run for 0 or 255 and a literal stretch for other values; the decoder tells
 * them apart by the control byte's range. Each mask starts with its own control byte, so several
 * can lie back to back.
 */
#include "platform/text_baked/mask_codec.h"

#include <cstring>

namespace {

constexpr size_t MaxRun = 64;
constexpr size_t MaxLiteral = 128;
constexpr uint8_t ZeroRun = 0x00;
constexpr uint8_t FullRun = 0x40;
constexpr uint8_t Literal = 0x80;

size_t RunLength(const uint8_t* mask, size_t size, size_t at) {
    size_t length = 1;
    while (at + length < size && mask[at + length] == mask[at] && length < MaxRun) {
        ++length;
    }
    return length;
}

bool Runs(uint8_t value) {
    return value == 0 || value == 255;
}

}  // namespace

void EncodeMask(const uint8_t* mask, size_t size, std::vector<uint8_t>& out) {
    size_t at = 0;
    while (at < size) {
        if (Runs(mask[at])) {
            const size_t length = RunLength(mask, size, at);
            // The length is stored less one, so five zeros give 0x04 and five full bytes 0x44.
            out.push_back(static_cast<uint8_t>((mask[at] == 0 ? ZeroRun : FullRun) + length - 1));
            at += length;
            continue;
        }
        size_t length = 1;
        // A literal stops at the first 0 or 255, even a lone one: 10, 200, 255, 255 becomes 0x81,
        // 10, 200, 0x41.
        while (at + length < size && !Runs(mask[at + length]) && length < MaxLiteral) {
            ++length;
        }
        out.push_back(static_cast<uint8_t>(Literal + length - 1));
        out.insert(out.end(), mask + at, mask + at + length);
        at += length;
    }
}

size_t DecodeMask(const uint8_t* code, size_t codeSize, uint8_t* mask, size_t size) {
    size_t in = 0;
    size_t at = 0;
    while (at < size) {
        if (in >= codeSize) {
            return 0;
        }
        const uint8_t control = code[in++];
        // Literals keep seven length bits and runs six: 0x82 means 3 literal bytes, 0x45 a run of
        // 6.
        const size_t length = (control & (control >= Literal ? 0x7F : 0x3F)) + 1u;
        // A run may not reach past the mask's end, which keeps the writes below inside the buffer.
        if (at + length > size) {
            return 0;
        }
        if (control >= Literal) {
            if (in + length > codeSize) {
                return 0;
            }
            std::memcpy(mask + at, code + in, length);
            in += length;
        } else {
            std::memset(mask + at, control >= FullRun ? 255 : 0, length);
        }
        at += length;
    }
    return in;
}
