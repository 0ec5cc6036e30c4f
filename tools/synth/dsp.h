// Small signal-processing parts shared by the voices, drums and effects.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

#include "det_math.h"
#include "score.h"

// Deterministic white noise in [-1, 1].
struct Noise {
    uint32_t state = 1;
};

inline double NextNoise(Noise& noise) {
    uint32_t x = noise.state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    noise.state = x;
    return static_cast<double>(x) / 2147483648.0 - 1.0;
}

// State-variable filter (topology-preserving form): stable while the cutoff
// sweeps, which the filter envelopes rely on.
struct Svf {
    double g = 0;
    double k = 2;
    double ic1 = 0;
    double ic2 = 0;
};

struct SvfOut {
    double low = 0;
    double band = 0;
    double high = 0;
};

inline void TuneSvf(Svf& f, double cutoffHz, double resonance) {
    double fc = std::fmin(std::fmax(cutoffHz, 10.0), SampleRate * 0.45);
    f.g = Tan(std::numbers::pi * fc / SampleRate);
    f.k = 2.0 - 2.0 * resonance;
}

inline SvfOut RunSvf(Svf& f, double x) {
    double a1 = 1.0 / (1.0 + f.g * (f.g + f.k));
    double v3 = x - f.ic2;
    double v1 = a1 * f.ic1 + f.g * a1 * v3;
    double v2 = f.ic2 + f.g * v1;
    f.ic1 = 2 * v1 - f.ic1;
    f.ic2 = 2 * v2 - f.ic2;
    return {v2, v1, x - f.k * v1 - v2};
}

// Factor that brings a level down by 60 dB over `seconds`, per sample.
inline double DecayPerSample(double seconds) {
    return Exp(-6.907755278982137 / (seconds * SampleRate));
}

inline double DbToGain(double db) {
    return Exp(db / 20.0 * std::numbers::ln10);
}

// Constant-power pan: -1 left, 0 centre, 1 right.
inline void PanGains(double pan, double& left, double& right) {
    double angle = (pan + 1) * std::numbers::pi / 4;
    left = Cos(angle) * std::numbers::sqrt2;
    right = Sin(angle) * std::numbers::sqrt2;
}

inline double MidiToHz(int pitch) {
    return 440.0 * Exp2((pitch - 69) / 12.0);
}

// A note or hit rendered on its own, before it is placed in the mix.
struct StereoBuffer {
    std::vector<double> left;
    std::vector<double> right;
};
