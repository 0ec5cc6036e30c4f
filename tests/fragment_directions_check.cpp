// The fragments' directions are the game's only use of sine and cosine, on
// seven angles: (k + 2) / 10 x pi for k = 0..6, formed in single precision.
// Each result must be the same on every platform, so each is checked bit for
// bit against the correctly rounded value, worked out to 70 digits outside
// any C library. Built natively and for WebAssembly; exit status 1 on any
// difference.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "bombs.h"
#include "platform.h"

namespace {

struct Expected {
    float angle;
    double cosine;
    double sine;
    float x;
    float y;
};

const Expected Table[7] = {
    {0x1.41b2f8p-1f, 0x1.9e37796137915p-1, 0x1.2cf230c0d77f7p-1, 0x1.9e377ap-1f, 0x1.2cf23p-1f},
    {0x1.e28c76p-1f, 0x1.2cf22df2db648p-1, 0x1.9e377b6add0ebp-1, 0x1.2cf22ep-1f, 0x1.9e377cp-1f},
    {0x1.41b2f8p+0f, 0x1.3c6ef137a219fp-2, 0x1.e6f0e1911810fp-1, 0x1.3c6ef2p-2f, 0x1.e6f0e2p-1f},
    {0x1.921fb6p+0f, -0x1.777a5cf72ceccp-25, 0x1.ffffffffffff7p-1, -0x1.777a5cp-25f, 0x1p+0f},
    {0x1.e28c76p+0f, -0x1.3c6efe67ccccep-2, 0x1.e6f0df6c9a32bp-1, -0x1.3c6efep-2f, 0x1.e6f0ep-1f},
    {0x1.197c98p+1f, -0x1.2cf22eb42d2b9p-1, 0x1.9e377ade68a28p-1, -0x1.2cf22ep-1f, 0x1.9e377ap-1f},
    {0x1.41b2f8p+1f, -0x1.9e377b1a9e2dbp-1, 0x1.2cf22e614e3e8p-1, -0x1.9e377cp-1f, 0x1.2cf22ep-1f},
};

template <typename T>
bool SameBits(T a, T b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

int main() {
    // The headless platform, as under the runner.
    InitPlatform();
    int faults = 0;
    for (int k = 0; k < 7; ++k) {
        const Expected& e = Table[k];
        // Through a volatile, so that no compiler folds the call at build time.
        volatile double angle = FragmentAngle(k);
        const double cosine = std::cos(angle);
        const double sine = std::sin(angle);
        const Vec2 direction = FragmentDirection(k);
        if (!SameBits(static_cast<float>(angle), e.angle) || !SameBits(cosine, e.cosine) ||
            !SameBits(sine, e.sine) || !SameBits(direction.x, e.x) || !SameBits(direction.y, e.y)) {
            std::printf(
                "k = %d: angle %a, cos %a, sin %a, direction (%a, %a); expected %a, %a, %a, "
                "(%a, %a)\n",
                k, angle, cosine, sine, static_cast<double>(direction.x),
                static_cast<double>(direction.y), static_cast<double>(e.angle), e.cosine, e.sine,
                static_cast<double>(e.x), static_cast<double>(e.y));
            ++faults;
        }
    }
    std::printf("%d passed, %d failed\n", 7 - faults, faults);
    return faults == 0 ? 0 : 1;
}
