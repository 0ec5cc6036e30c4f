/*
 * Turns the send buses into reverb and echo returns of the same length, holding only the effect,
 * for the caller to add to the dry mix. Both effects sum the send to mono and run it through
 * circular delay lines that start silent. For a loop the first pass only fills those lines, and
 * output is written during the second. All state is local to a call.
 */
#include "effects.h"

#include <array>

namespace {

struct Comb {
    std::vector<double> buffer;
    size_t at = 0;
    double store = 0;
};

// A delay line feeding back on itself. The old sample is read before its slot is overwritten, so
// the delay equals the buffer's length, which must not be 0. `store` smooths what is fed back: a
// higher `damp` makes the highs die sooner.
double RunComb(Comb& c, double in, double feedback, double damp) {
    double out = c.buffer[c.at];
    c.store = out * (1 - damp) + c.store * damp;
    c.buffer[c.at] = in + c.store * feedback;
    if (++c.at == c.buffer.size()) {
        c.at = 0;
    }
    return out;
}

struct Allpass {
    std::vector<double> buffer;
    size_t at = 0;
};

// Thickens the comb output with closer repeats. An impulse of 1 comes out as -1 at once, then 1,
// 0.5, 0.25 and so on, one buffer length apart.
double RunAllpass(Allpass& a, double in) {
    double delayed = a.buffer[a.at];
    a.buffer[a.at] = in + delayed * 0.5;
    if (++a.at == a.buffer.size()) {
        a.at = 0;
    }
    return delayed - in;
}

// Passes over the input: once, or twice round a loop.
size_t PassLength(size_t n, bool loop) {
    return loop ? 2 * n : n;
}

}  // namespace

StereoBuffer RunReverb(const Reverb& reverb, const StereoBuffer& send, bool loop) {
    const size_t n = send.left.size();
    StereoBuffer out{std::vector<double>(n, 0.0), std::vector<double>(n, 0.0)};
    // The silent result still has the full length, so the caller can add it without a check.
    if (reverb.room <= 0) {
        return out;
    }
    // Mutually prime delays (samples at 44.1 kHz); the right side is a little longer.
    static constexpr std::array<size_t, 8> combLengths = {1116, 1188, 1277, 1356,
                                                          1422, 1491, 1557, 1617};
    static constexpr std::array<size_t, 4> allpassLengths = {556, 441, 341, 225};
    // Both sides hear the same mono input, so these 23 samples, about half a millisecond, are what
    // sets left and right apart.
    static constexpr size_t spread = 23;
    std::array<std::array<Comb, 8>, 2> combs;
    std::array<std::array<Allpass, 4>, 2> allpasses;
    for (size_t side = 0; side < 2; ++side) {
        for (size_t i = 0; i < combs[side].size(); ++i) {
            combs[side][i].buffer.assign(combLengths[i] + side * spread, 0.0);
        }
        for (size_t i = 0; i < allpasses[side].size(); ++i) {
            allpasses[side][i].buffer.assign(allpassLengths[i] + side * spread, 0.0);
        }
    }
    // Must stay below 1 or the combs never die away: a room of 0.5 gives 0.84 and 1 gives 0.98.
    const double feedback = 0.7 + 0.28 * reverb.room;
    const double damp = 0.4 * reverb.damp;
    const double gain = 3 * DbToGain(reverb.returnDb);
    for (size_t i = 0; i < PassLength(n, loop); ++i) {
        size_t at = i % n;
        double in = (send.left[at] + send.right[at]) * 0.015;
        for (size_t side = 0; side < 2; ++side) {
            double acc = 0;
            for (Comb& c : combs[side]) {
                acc += RunComb(c, in, feedback, damp);
            }
            for (Allpass& a : allpasses[side]) {
                acc = RunAllpass(a, acc);
            }
            // True for the last n steps only: with n = 100 a loop writes from step 100 to 199, a
            // one-shot from 0 to 99.
            if (i + n >= PassLength(n, loop)) {
                (side == 0 ? out.left : out.right)[at] = acc * gain;
            }
        }
    }
    return out;
}

StereoBuffer RunEcho(const Echo& echo, size_t delaySamples, const StereoBuffer& send, bool loop) {
    const size_t n = send.left.size();
    StereoBuffer out{std::vector<double>(n, 0.0), std::vector<double>(n, 0.0)};
    // A zero delay must leave here, since the lines would be empty and `head` is taken modulo the
    // delay.
    if (echo.steps <= 0 || delaySamples == 0) {
        return out;
    }
    // Ping-pong: each repeat crosses to the other side, a little darker.
    std::vector<double> lineLeft(delaySamples, 0.0);
    std::vector<double> lineRight(delaySamples, 0.0);
    Svf toneLeft, toneRight;
    TuneSvf(toneLeft, echo.tone, 0);
    TuneSvf(toneRight, echo.tone, 0);
    const double gain = DbToGain(echo.returnDb);
    size_t head = 0;
    for (size_t i = 0; i < PassLength(n, loop); ++i) {
        size_t at = i % n;
        double delayedLeft = lineLeft[head];
        double delayedRight = lineRight[head];
        double in = 0.5 * (send.left[at] + send.right[at]);
        // New sound enters the left line only. It is heard on the left after one delay, on the
        // right after two at `feedback`, then on the left again at `feedback` squared, passing a
        // low-pass at each crossing.
        lineLeft[head] = in + echo.feedback * RunSvf(toneRight, delayedRight).low;
        lineRight[head] = echo.feedback * RunSvf(toneLeft, delayedLeft).low;
        head = (head + 1) % delaySamples;
        if (i + n >= PassLength(n, loop)) {
            out.left[at] = delayedLeft * gain;
            out.right[at] = delayedRight * gain;
        }
    }
    return out;
}
