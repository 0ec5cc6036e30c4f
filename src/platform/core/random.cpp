// MT19937 as in its authors' 1998 reference code, including that version's
// seeding: every game is replayed from its seed, so the sequence is part of
// the game's rules.
#include "platform/core/random.h"

#include <cstdint>

#include "platform.h"

namespace {

constexpr int StateWords = 624;
constexpr int Shift = 397;

struct Twister {
    uint32_t state[StateWords];
    // Index of the word to hand out next. StateWords means all of them are used up, StateWords + 1
    // that no seed was ever set.
    int next;
    uint64_t draws;
};

Twister twister = {{}, StateWords + 1, 0};

uint32_t NextWord() {
    constexpr uint32_t upperMask = 0x80000000u;
    constexpr uint32_t lowerMask = 0x7fffffffu;
    constexpr uint32_t matrixA = 0x9908b0dfu;
    if (twister.next >= StateWords) {
        if (twister.next == StateWords + 1) {
            SeedRandom(4357);
        }
        int k = 0;
        // The words are renewed in place. In this loop word k + Shift still holds its old value;
        // the last one read is 226 + 397 = 623.
        for (; k < StateWords - Shift; ++k) {
            const uint32_t y = (twister.state[k] & upperMask) | (twister.state[k + 1] & lowerMask);
            twister.state[k] = twister.state[k + Shift] ^ (y >> 1) ^ ((y & 1u) != 0 ? matrixA : 0);
        }
        // From k = 227 on the partner index wraps to k - 227, a word already renewed in this pass:
        // word 227 mixes in the new word 0.
        for (; k < StateWords - 1; ++k) {
            const uint32_t y = (twister.state[k] & upperMask) | (twister.state[k + 1] & lowerMask);
            twister.state[k] =
                twister.state[k + (Shift - StateWords)] ^ (y >> 1) ^ ((y & 1u) != 0 ? matrixA : 0);
        }
        const uint32_t y =
            (twister.state[StateWords - 1] & upperMask) | (twister.state[0] & lowerMask);
        twister.state[StateWords - 1] =
            twister.state[Shift - 1] ^ (y >> 1) ^ ((y & 1u) != 0 ? matrixA : 0);
        twister.next = 0;
    }
    uint32_t y = twister.state[twister.next++];
    // Only the copy is scrambled; the state keeps the raw word, which the next renewal works from.
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
}

}  // namespace

void SeedRandom(uint32_t seed) {
    for (uint32_t& word : twister.state) {
        word = seed & 0xffff0000u;
        seed = 69069u * seed + 1u;
        word |= (seed & 0xffff0000u) >> 16;
        seed = 69069u * seed + 1u;
    }
    // Marks the words as used up, so that the next draw renews them first. The draw count is left
    // alone.
    twister.next = StateWords;
}

// Scales a word to 0..n, n included, by keeping the high half of a 64-bit product: for n = 9 the
// word 0x80000000 gives 5. Even n = 0 uses up a word, so leaving out such a call would shift the
// draws after it.
int Rand(int n) {
    ++twister.draws;
    const uint64_t product = static_cast<uint64_t>(NextWord()) * (static_cast<uint64_t>(n) + 1u);
    return static_cast<int>(product >> 32);
}

uint64_t RandDrawCount() {
    return twister.draws;
}

uint32_t NextRandomWord() {
    return NextWord();
}

void SaveRandomState(RandomState* out) {
    static_assert(sizeof out->words == sizeof twister.state);
    for (int i = 0; i < StateWords; ++i) {
        out->words[i] = twister.state[i];
    }
    out->next = twister.next;
    out->draws = twister.draws;
}

void RestoreRandomState(const RandomState& saved) {
    for (int i = 0; i < StateWords; ++i) {
        twister.state[i] = saved.words[i];
    }
    twister.next = saved.next;
    twister.draws = saved.draws;
}

void ResetDrawCount() {
    twister.draws = 0;
}
