#include "platform/core/random.h"

#include <gtest/gtest.h>

#include "platform.h"

// Reference values of MT19937 with the pre-2002 seeding (state words filled
// from the 69069 congruence, high halves first). The 1000th output for seed
// 4357 is the check value of GSL's test suite for gsl_rng_mt19937_1999
// (rng/test.c: rng_test (gsl_rng_mt19937_1999, 4357, 1000, 1030650439)); it
// depends on every word of the state after a full twist.
TEST(Random, MatchesReferenceOutputForSeed4357) {
    SeedRandom(4357);
    uint32_t word = 0;
    for (int i = 1; i <= 1000; ++i) {
        word = NextRandomWord();
    }
    EXPECT_EQ(word, 1030650439u);
}

// Rand(n) is the high word of output * (n + 1): derive it from the raw words
// of an identically seeded run.
TEST(Random, RandScalesTheOutputAndCountsDraws) {
    SeedRandom(12345);
    uint32_t words[6];
    for (uint32_t& w : words) {
        w = NextRandomWord();
    }
    const int ranges[6] = {0, 1, 2, 30, 600, 0x7FFFFFFF};
    SeedRandom(12345);
    const uint64_t before = RandDrawCount();
    for (int i = 0; i < 6; ++i) {
        const uint64_t expected = (static_cast<uint64_t>(words[i]) * (ranges[i] + 1ull)) >> 32;
        EXPECT_EQ(static_cast<uint64_t>(Rand(ranges[i])), expected) << "Rand(" << ranges[i] << ")";
    }
    EXPECT_EQ(RandDrawCount() - before, 6u);
}

TEST(Random, SameSeedSameSequence) {
    SeedRandom(99);
    int first[50];
    for (int& v : first) {
        v = Rand(1000);
    }
    SeedRandom(99);
    for (int v : first) {
        EXPECT_EQ(Rand(1000), v);
    }
}
