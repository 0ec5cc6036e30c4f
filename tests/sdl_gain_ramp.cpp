// The mix's master gain glides to its target one step a sample frame, on
// both channels alike, and then holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/gain_ramp.h"

namespace {

// A ramp made with 4 covers the full range in four frames, a quarter each. The step comes before
// the multiply, so the first frame is already 750, not 1000. The two spare frames show the gain
// stopping at 0.
TEST(GainRampTest, FadesOutInAStraightLineAndStaysSilent) {
    GainRamp ramp = MakeGainRamp(1.0f, 4);
    ramp.target = 0.0f;
    std::vector<int16_t> samples(2 * 6, 1000);
    ApplyGainRamp(&ramp, samples.data(), 6, 2);
    const std::vector<int16_t> expected = {750, 750, 500, 500, 250, 250, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(samples, expected);
    EXPECT_EQ(ramp.gain, 0.0f);
}

TEST(GainRampTest, FadesInAcrossBuffersAndThenLeavesTheSoundAlone) {
    GainRamp ramp = MakeGainRamp(0.0f, 4);
    ramp.target = 1.0f;
    std::vector<int16_t> first(2, -1000);
    ApplyGainRamp(&ramp, first.data(), 2, 1);
    EXPECT_EQ(first, (std::vector<int16_t>{-250, -500}));
    std::vector<int16_t> second(4, -1000);
    // The gain carries over at 0.5 from the first buffer, so this one starts at 0.75.
    ApplyGainRamp(&ramp, second.data(), 4, 1);
    EXPECT_EQ(second, (std::vector<int16_t>{-750, -1000, -1000, -1000}));
    // At full gain even the 16-bit extremes must come through unchanged.
    std::vector<int16_t> full = {32767, -32768};
    ApplyGainRamp(&ramp, full.data(), 1, 2);
    EXPECT_EQ(full, (std::vector<int16_t>{32767, -32768}));
}

}  // namespace
