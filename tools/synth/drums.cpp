/*
 * Renders a single drum hit to its own stereo buffer. RenderDrum sizes the buffer, seeds the noise
 * from the hit and hands both to one recipe, which writes every sample; the end fade, pan and gain
 * then follow for all kinds alike. The recipes combine decaying envelopes, swept sines and
 * filtered noise, whose states advance one step per call and so must be run once per sample.
 * Nothing outlives the call, so the same drum and hit give the same samples.
 */
#include "drums.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;

// exp(-t / tau), one sample at a time.
struct Fall {
    double value = 1;
    double step = 1;
};

// `tau` is the time in seconds to fall to 1/e, about 0.37. At 44.1 kHz a tau of 0.01 is 441
// samples, so each step multiplies by exp(-1/441), about 0.9977.
Fall MakeFall(double tau) {
    return {1, Exp(-1 / (tau * SampleRate))};
}

// Returns the value from before the step, so the first sample gets the full 1. A Fall that isn't
// called stands still, which Clap uses to delay its slaps.
double Next(Fall& f) {
    double v = f.value;
    f.value *= f.step;
    return v;
}

// Both noise streams belong to one hit. A width of 0 makes the two channels equal and 1 makes them
// independent; 0.25 gives a right side of 0.75 a + 0.25 b.
struct HitState {
    Noise noiseA;
    Noise noiseB;
    double width = 0;
};

// A noise sample for each channel, partly shared so the hit sits between them.
void StereoNoise(HitState& s, double& left, double& right) {
    double a = NextNoise(s.noiseA);
    double b = NextNoise(s.noiseB);
    left = a;
    right = a * (1 - s.width) + b * s.width;
}

// Swept sine: the body of kicks and toms.
struct Sweep {
    double phase = 0;
};

// The phase is kept in cycles and added up sample by sample, so the wave stays continuous while
// `hz` changes; computing it from hz times time would make it jump. The first sample is 0.
double RunSweep(Sweep& s, double hz) {
    double out = Sin(TwoPi * s.phase);
    s.phase += hz / SampleRate;
    // Keeping only the fraction holds the phase in [0, 1) without changing the sine.
    s.phase -= std::floor(s.phase);
    return out;
}

// The pitch starts at 46 * 3.4, about 156 Hz, and settles towards 46 Hz, both scaled by `tune`.
// `length` stretches the body but not the pitch drop or the click.
void Kick(const Instrument& d, HitState& s, StereoBuffer& out) {
    Sweep body;
    Svf click;
    TuneSvf(click, 3000, 0);
    Fall sweep = MakeFall(0.03), amp = MakeFall(0.11 * d.length), clickAmp = MakeFall(0.003);
    for (size_t i = 0; i < out.left.size(); ++i) {
        double hz = 46 * d.tune * (1 + 2.4 * Next(sweep));
        double x = RunSweep(body, hz) * Next(amp);
        double nl, nr;
        StereoNoise(s, nl, nr);
        x += RunSvf(click, nl).low * Next(clickAmp) * 0.6;
        // Saturates the sum; dividing by Tanh(1.6) keeps 1 at 1 while quieter samples rise, 0.5
        // becoming about 0.72.
        x = Tanh(1.6 * x) / Tanh(1.6);
        out.left[i] = out.right[i] = x;
    }
}

// The two tones are the same on both sides and only the noise is spread. Each side has its own
// filters because a filter carries state from sample to sample.
void Snare(const Instrument& d, HitState& s, StereoBuffer& out) {
    Sweep low, high;
    Svf bandL, bandR, airL, airR;
    TuneSvf(bandL, 9000, 0);
    TuneSvf(bandR, 9000, 0);
    TuneSvf(airL, 1400, 0);
    TuneSvf(airR, 1400, 0);
    Fall toneAmp = MakeFall(0.045 * d.length), bend = MakeFall(0.01);
    Fall noiseFall = MakeFall(0.07 * d.length);
    for (size_t i = 0; i < out.left.size(); ++i) {
        double tone = (RunSweep(low, 185 * d.tune * (1 + 0.3 * Next(bend))) * 0.6 +
                       RunSweep(high, 330 * d.tune) * 0.3) *
                      Next(toneAmp);
        // Read once and used for both channels; a call per channel would step the envelope twice
        // and halve its decay time.
        double noiseAmp = Next(noiseFall);
        double nl, nr;
        StereoNoise(s, nl, nr);
        // The `band` filter is used as a low-pass at 9 kHz and the `air` filter then as a
        // high-pass at 1.4 kHz, which together leave the band between.
        nl = RunSvf(airL, RunSvf(bandL, nl).low).high * noiseAmp;
        nr = RunSvf(airR, RunSvf(bandR, nr).low).high * noiseAmp;
        out.left[i] = tone + nl;
        out.right[i] = tone + nr;
    }
}

void Rim(const Instrument& d, HitState& s, StereoBuffer& out) {
    Sweep tone;
    Svf band;
    TuneSvf(band, 2500, 0.6);
    Fall amp = MakeFall(0.012 * d.length);
    for (size_t i = 0; i < out.left.size(); ++i) {
        double nl, nr;
        StereoNoise(s, nl, nr);
        double x = (RunSweep(tone, 1700 * d.tune) * 0.5 + RunSvf(band, nl).band * 1.5) * Next(amp);
        out.left[i] = out.right[i] = x;
    }
}

// Hats, shaker and crash: high-passed noise with different envelopes.
void Metal(const Instrument& d, HitState& s, StereoBuffer& out, double highHz, double attack,
           double decay) {
    Svf highL, highR;
    TuneSvf(highL, highHz * d.tune, 0.2);
    TuneSvf(highR, highHz * d.tune, 0.2);
    Fall fall = MakeFall(decay * d.length);
    for (size_t i = 0; i < out.left.size(); ++i) {
        double t = static_cast<double>(i) / SampleRate;
        double amp = Next(fall);
        // A linear rise on top of a fall that is already running, so a slow attack peaks below 1:
        // the shaker, at length 1, reaches about exp(-0.012 / 0.03) = 0.67.
        if (t < attack) {
            amp *= t / attack;
        }
        double nl, nr;
        StereoNoise(s, nl, nr);
        out.left[i] = RunSvf(highL, nl).high * amp;
        out.right[i] = RunSvf(highR, nr).high * amp;
    }
}

void Clap(const Instrument& d, HitState& s, StereoBuffer& out) {
    Svf bandL, bandR;
    TuneSvf(bandL, 1200 * d.tune, 0.5);
    TuneSvf(bandR, 1200 * d.tune, 0.5);
    Fall room = MakeFall(0.05 * d.length);
    std::array<Fall, 3> slaps = {MakeFall(0.004), MakeFall(0.004), MakeFall(0.004)};
    for (size_t i = 0; i < out.left.size(); ++i) {
        // Three quick slaps 11 ms apart, then the room.
        double amp = Next(room) * 0.5;
        for (size_t k = 0; k < slaps.size(); ++k) {
            // 485 samples are 11 ms at 44.1 kHz, so the slaps start at samples 0, 485 and 970.
            // Each envelope is left unstepped until then and starts at its full height.
            if (i >= k * 485) {
                amp += Next(slaps[k]);
            }
        }
        double nl, nr;
        StereoNoise(s, nl, nr);
        out.left[i] = RunSvf(bandL, nl).band * amp * 2;
        out.right[i] = RunSvf(bandR, nr).band * amp * 2;
    }
}

// `hz` is the pitch the tom settles on; it starts half as high again, so 110 Hz begins at 165 Hz.
void Tom(const Instrument& d, HitState& s, StereoBuffer& out, double hz) {
    Sweep body;
    Svf thump;
    TuneSvf(thump, 900, 0);
    Fall bend = MakeFall(0.04), amp = MakeFall(0.12 * d.length), thumpAmp = MakeFall(0.01);
    for (size_t i = 0; i < out.left.size(); ++i) {
        double x = RunSweep(body, hz * (1 + 0.5 * Next(bend))) * Next(amp);
        double nl, nr;
        StereoNoise(s, nl, nr);
        x += RunSvf(thump, nl).low * Next(thumpAmp) * 0.5;
        out.left[i] = out.right[i] = x;
    }
}

double LengthSeconds(const Instrument& d) {
    switch (d.drum) {
        case DrumKind::Kick:
            return 0.6 * d.length;
        case DrumKind::Snare:
        case DrumKind::Clap:
            return 0.45 * d.length;
        case DrumKind::Rim:
        case DrumKind::HatClosed:
            return 0.15 * d.length;
        case DrumKind::Shaker:
            return 0.25 * d.length;
        case DrumKind::HatOpen:
            return 0.7 * d.length;
        case DrumKind::Tom:
            return 0.8 * d.length;
        case DrumKind::Crash:
            return 2.5 * d.length;
        case DrumKind::None:
            break;
    }
    // No drum means no samples: RenderDrum then returns an empty buffer.
    return 0;
}

}  // namespace

StereoBuffer RenderDrum(const Instrument& drum, const NoteEvent& hit) {
    size_t total = static_cast<size_t>(LengthSeconds(drum) * SampleRate);
    StereoBuffer out{std::vector<double>(total, 0.0), std::vector<double>(total, 0.0)};
    // This noise generator never leaves a zero state, so `| 1u` keeps the second seed from being
    // zero. The first stream takes the hit's seed as it is, which must therefore not be zero
    // either.
    HitState s{Noise{hit.seed}, Noise{hit.seed * 2654435761u | 1u}, drum.width};
    switch (drum.drum) {
        case DrumKind::Kick:
            Kick(drum, s, out);
            break;
        case DrumKind::Snare:
            Snare(drum, s, out);
            break;
        case DrumKind::Rim:
            Rim(drum, s, out);
            break;
        case DrumKind::HatClosed:
            Metal(drum, s, out, 7000, 0.0005, 0.016);
            break;
        case DrumKind::HatOpen:
            Metal(drum, s, out, 6500, 0.001, 0.11);
            break;
        case DrumKind::Shaker:
            Metal(drum, s, out, 4500, 0.012, 0.03);
            break;
        case DrumKind::Crash:
            Metal(drum, s, out, 3500, 0.001, 0.45);
            break;
        case DrumKind::Clap:
            Clap(drum, s, out);
            break;
        case DrumKind::Tom:
            // A hit with a note uses its first pitch, and `tune` then has no effect.
            Tom(drum, s, out, hit.pitches.empty() ? 110 * drum.tune : MidiToHz(hit.pitches[0]));
            break;
        case DrumKind::None:
            break;
    }
    // The last millisecond fades out so no hit ends on a step.
    size_t fade = std::min<size_t>(44, total);
    // Runs backwards from the end: the last sample is multiplied by 0, the one before by 1/44. A
    // buffer under 44 samples is faded whole, and an empty one skips the loop.
    for (size_t i = 0; i < fade; ++i) {
        double g = static_cast<double>(i) / fade;
        out.left[total - 1 - i] *= g;
        out.right[total - 1 - i] *= g;
    }
    double panLeft;
    double panRight;
    // At the centre both pan gains are 1, so an unpanned drum keeps its level; hard to one side
    // gives about 1.41 and 0.
    PanGains(drum.pan, panLeft, panRight);
    double gain = DbToGain(drum.gainDb) * hit.velocity;
    for (size_t i = 0; i < total; ++i) {
        out.left[i] *= gain * panLeft;
        out.right[i] *= gain * panRight;
    }
    return out;
}
