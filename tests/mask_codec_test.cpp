/*
 * Tests the mask codec by encoding masks, decoding them again and comparing both the bytes and the
 * length of the code. RoundTrip does the encoding and decoding for a table of masks chosen around
 * the control byte limits, and a second test expects DecodeMask to return 0 for codes that do not
 * fit the output asked for.
 */
#include "platform/text_baked/mask_codec.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The output starts as 77s rather than zeros, so that zeros the decoder failed to write do not
// pass unnoticed. DecodeMask must report the whole code as used.
std::vector<uint8_t> RoundTrip(const std::vector<uint8_t>& mask, std::vector<uint8_t>* code) {
    EncodeMask(mask.data(), mask.size(), *code);
    std::vector<uint8_t> out(mask.size(), 77);
    EXPECT_EQ(DecodeMask(code->data(), code->size(), out.data(), out.size()), code->size());
    return out;
}

}  // namespace

TEST(MaskCodec, RunsAndLiteralsSplitAtTheirLimits) {
    struct Case {
        const char* name;
        std::vector<uint8_t> mask;
        size_t codeBytes;  // from the control byte limits: runs of 64, literals of 128
    };
    std::vector<uint8_t> ramp(300);
    // Values go from 1 to 254 and start over, so there is no 0 or 255 to make a run. The 300 bytes
    // split into literals of 128, 128 and 44, hence 3 control bytes.
    for (size_t i = 0; i < ramp.size(); ++i) {
        ramp[i] = static_cast<uint8_t>(1 + i % 254);
    }
    std::vector<uint8_t> mixed = {0, 0, 255, 255, 255, 128, 0, 255, 7, 8};
    const Case cases[] = {
        {"empty", {}, 0},
        {"64 zeros", std::vector<uint8_t>(64, 0), 1},
        {"65 zeros", std::vector<uint8_t>(65, 0), 2},
        {"200 full", std::vector<uint8_t>(200, 255), 4},
        {"300 ramp bytes", ramp, 3 + 300},
        {"mixed", mixed, 1 + 1 + 2 + 1 + 1 + 3},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> code;
        EXPECT_EQ(RoundTrip(c.mask, &code), c.mask) << c.name;
        EXPECT_EQ(code.size(), c.codeBytes) << c.name;
    }
}

TEST(MaskCodec, MalformedCodeIsRefused) {
    std::vector<uint8_t> out(10);
    const uint8_t shortRun[] = {0x03};  // 4 zeros of the 10 asked for
    EXPECT_EQ(DecodeMask(shortRun, sizeof shortRun, out.data(), out.size()), 0u);
    const uint8_t longRun[] = {0x3F};  // 64 zeros into 10 bytes
    EXPECT_EQ(DecodeMask(longRun, sizeof longRun, out.data(), out.size()), 0u);
    // Ten bytes would fill the output exactly, so only the shortage of code can be the reason for
    // refusal.
    const uint8_t cutLiteral[] = {0x89, 1, 2, 3};  // 10 literal bytes promised, 3 given
    EXPECT_EQ(DecodeMask(cutLiteral, sizeof cutLiteral, out.data(), out.size()), 0u);
}
