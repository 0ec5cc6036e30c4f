// Elementary functions from plain arithmetic. The C library picks its sin
// and exp by processor (with or without fused multiply-add), and its last
// bits differ between those; these give the same bits on any x86-64, so a
// score renders to the same file everywhere.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

// 1 / n, and 1 / (n (n - 1)) for the sine's series, worked out at compile time.
inline constexpr std::array<double, 24> Reciprocals = [] {
    std::array<double, 24> r{};
    for (int n = 1; n < 24; ++n) {
        r[n] = 1.0 / n;
    }
    return r;
}();
inline constexpr std::array<double, 24> SineSteps = [] {
    std::array<double, 24> r{};
    for (int n = 2; n < 24; ++n) {
        r[n] = 1.0 / (n * (n - 1));
    }
    return r;
}();

inline double Exp(double x) {
    if (x < -700) {
        return 0;
    }
    // x = k ln 2 + r with |r| <= ln 2 / 2; ln 2 split so k ln 2 is exact.
    double k = std::round(x * std::numbers::log2e);
    double r = x - k * 0.6931471803691238 - k * 1.9082149292705877e-10;
    // Taylor series to r^13, by Horner's rule.
    double sum = 1;
    for (int n = 13; n >= 1; --n) {
        sum = 1 + sum * r * Reciprocals[n];
    }
    // Times 2^k, built directly (k stays within the normal exponents here).
    return sum * std::bit_cast<double>(static_cast<uint64_t>(static_cast<int64_t>(k) + 1023) << 52);
}

inline double Exp2(double x) {
    return Exp(x * std::numbers::ln2);
}

inline double Sin(double x) {
    constexpr double twoPi = 2 * std::numbers::pi;
    x -= twoPi * std::round(x / twoPi);  // now within [-pi, pi]
    if (x > std::numbers::pi / 2) {
        x = std::numbers::pi - x;
    } else if (x < -std::numbers::pi / 2) {
        x = -std::numbers::pi - x;
    }
    // Taylor series to x^23, by Horner's rule.
    double x2 = x * x;
    double sum = 1;
    for (int n = 23; n >= 3; n -= 2) {
        sum = 1 - x2 * SineSteps[n] * sum;
    }
    return x * sum;
}

inline double Cos(double x) {
    return Sin(x + std::numbers::pi / 2);
}

inline double Tan(double x) {
    return Sin(x) / Cos(x);
}

inline double Tanh(double x) {
    if (x > 20) {
        return 1;
    }
    if (x < -20) {
        return -1;
    }
    double e = Exp(2 * x);
    return (e - 1) / (e + 1);
}
