/*
 * Renders one pitched note into its own stereo buffer. RenderNote sizes the buffer for the held
 * time plus the release, lets AddPitch add each pitch of the chord, then applies pan, gain and
 * velocity to the sum. For each sample AddPitch works out envelope and pitch, runs the oscillator
 * and filters, then applies the envelope and drive. Phases, filter states and decay levels live
 * within one AddPitch call, so pitches do not disturb each other. An event without pitches gives
 * silence.
 */
#include "voice.h"

#include <cmath>
#include <numbers>

namespace {

// Band-limiting correction for the jump of a saw or square at phase 0.
double PolyBlep(double phase, double step) {
    // Only samples within one step of the jump are changed. The result is -1 at phase 0, so a saw
    // there becomes -1 + 1 = 0, midway through its jump.
    if (phase < step) {
        double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Phases count in cycles and are wrapped below 1 after each sample; modPhase moves only for
// Wave::Fm.
struct Oscillator {
    double phase = 0;
    double modPhase = 0;
};

double RunOscillator(const Instrument& ins, Oscillator& osc, double hz, double fmIndex,
                     Noise& noise) {
    double step = hz / SampleRate;
    double phase = osc.phase;
    double out = 0;
    switch (ins.wave) {
        case Wave::Sine:
            out = Sin(2 * std::numbers::pi * phase);
            break;
        case Wave::Triangle:
            out = 4 * std::fabs(phase - 0.5) - 1;
            break;
        case Wave::Saw:
            out = 2 * phase - 1 - PolyBlep(phase, step);
            break;
        case Wave::Square: {
            // Phase measured from the falling edge: it wraps to 0 where phase equals duty, so
            // PolyBlep can smooth that edge too.
            double falling = phase + 1 - ins.duty;
            falling -= std::floor(falling);
            out = (phase < ins.duty ? 1.0 : -1.0) + PolyBlep(phase, step) - PolyBlep(falling, step);
            break;
        }
        case Wave::Fm:
            out = Sin(2 * std::numbers::pi * phase +
                      fmIndex * Sin(2 * std::numbers::pi * osc.modPhase));
            osc.modPhase += step * ins.fmRatio;
            osc.modPhase -= std::floor(osc.modPhase);
            break;
        case Wave::Noise:
            out = NextNoise(noise);
            break;
    }
    osc.phase = phase + step;
    osc.phase -= std::floor(osc.phase);
    return out;
}

void AddPitch(const Instrument& ins, const NoteEvent& note, double baseHz, StereoBuffer& out) {
    const size_t gate = static_cast<size_t>(note.gate);
    const size_t total = out.left.size();
    const size_t attack = static_cast<size_t>(ins.attack * SampleRate);
    const double decayStep = DecayPerSample(ins.decay);
    const double releaseStep = DecayPerSample(ins.release);
    const double filterStep = DecayPerSample(ins.filterDecay);
    const double fmStep = DecayPerSample(ins.fmDecay);
    const double drive = DbToGain(ins.driveDb);
    const bool detuned = ins.detuneCents > 0 && ins.wave != Wave::Noise;
    // Each oscillator takes half the detune: 10 cents puts them 5 above and 5 below the note.
    const double spread = Exp2(ins.detuneCents / 2400.0);
    const double vibratoTwoPi = 2 * std::numbers::pi * ins.vibratoRate;

    Oscillator oscA;
    Oscillator oscB;
    oscB.phase = 0.37;  // a detuned pair that starts in step sounds like one voice
    Noise noiseA{note.seed};
    Noise noiseB{note.seed * 2654435761u | 1u};
    Svf lowLeft, lowRight, highLeft, highRight;
    if (ins.highpass > 0) {
        TuneSvf(highLeft, ins.highpass, 0);
        TuneSvf(highRight, ins.highpass, 0);
    }
    double decayLevel = 1;
    double releaseLevel = 1;
    double gateLevel = 0;
    double filterLevel = 1;
    double fmLevel = 1;
    double pitchLevel = 1;
    // Falls to 1/e in pitchTime seconds, unlike the decays above, which are given as 60 dB times.
    const double pitchStep = Exp(-1.0 / (ins.pitchTime * SampleRate));
    for (size_t i = 0; i < total; ++i) {
        double t = static_cast<double>(i) / SampleRate;
        double env;
        if (i < attack) {
            env = static_cast<double>(i) / attack;
        } else {
            env = ins.sustain + (1 - ins.sustain) * decayLevel;
            decayLevel *= decayStep;
        }
        if (i < gate) {
            // Keeps the last held level, so a note let go during its attack releases from there
            // without a jump.
            gateLevel = env;
        } else {
            // Falls 60 dB over the release and lands exactly on zero.
            env = gateLevel * (releaseLevel - 0.001) / 0.999;
            releaseLevel *= releaseStep;
        }

        double semitones = ins.pitchEnv * pitchLevel;
        pitchLevel *= pitchStep;
        if (ins.vibratoCents > 0 && t > ins.vibratoDelay) {
            double depth = std::fmin(1.0, (t - ins.vibratoDelay) / 0.25) * ins.vibratoCents;
            semitones += depth / 100 * Sin(vibratoTwoPi * (t - ins.vibratoDelay));
        }
        double hz = semitones == 0 ? baseHz : baseHz * Exp2(semitones / 12);
        double fmIndex = ins.fmIndex * fmLevel;
        fmLevel *= fmStep;

        double left;
        double right;
        if (ins.wave == Wave::Noise) {
            double a = NextNoise(noiseA);
            double b = NextNoise(noiseB);
            left = a;
            right = a * (1 - ins.width) + b * ins.width;
        } else if (detuned) {
            double a = RunOscillator(ins, oscA, hz * spread, fmIndex, noiseA);
            double b = RunOscillator(ins, oscB, hz / spread, fmIndex, noiseA);
            // Width 0 puts the average of the pair on both sides; width 1 gives a to the left and
            // b to the right.
            left = 0.5 * (a + b) + 0.5 * ins.width * (a - b);
            right = 0.5 * (a + b) - 0.5 * ins.width * (a - b);
        } else {
            left = right = RunOscillator(ins, oscA, hz, fmIndex, noiseA);
        }

        if (ins.cutoff > 0) {
            // Sample 0 is included, so the filter is tuned before its first run.
            if (i % 16 == 0) {
                double cutoff = ins.cutoff + ins.filterEnv * filterLevel;
                TuneSvf(lowLeft, cutoff, ins.resonance);
                TuneSvf(lowRight, cutoff, ins.resonance);
            }
            left = RunSvf(lowLeft, left).low;
            right = RunSvf(lowRight, right).low;
        }
        filterLevel *= filterStep;
        if (ins.highpass > 0) {
            left = RunSvf(highLeft, left).high;
            right = RunSvf(highRight, right).high;
        }
        left *= env;
        right *= env;
        // Dividing by drive leaves quiet samples nearly unchanged and holds loud ones within 1 /
        // drive. As the envelope comes first, the saturation eases while the note fades.
        if (ins.driveDb > 0) {
            left = Tanh(left * drive) / drive;
            right = Tanh(right * drive) / drive;
        }
        out.left[i] += left;
        out.right[i] += right;
    }
}

}  // namespace

StereoBuffer RenderNote(const Instrument& ins, const NoteEvent& note) {
    // The extra sample is the one where the release arrives at zero.
    size_t total = static_cast<size_t>(note.gate + ins.release * SampleRate) + 1;
    StereoBuffer out{std::vector<double>(total, 0.0), std::vector<double>(total, 0.0)};
    for (int pitch : note.pitches) {
        AddPitch(ins, note, MidiToHz(pitch), out);
    }
    double panLeft;
    double panRight;
    PanGains(ins.pan, panLeft, panRight);
    double gain = DbToGain(ins.gainDb) * note.velocity;
    for (size_t i = 0; i < total; ++i) {
        out.left[i] *= gain * panLeft;
        out.right[i] *= gain * panRight;
    }
    return out;
}
