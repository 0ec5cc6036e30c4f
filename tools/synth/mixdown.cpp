/*
 * Mixes a whole piece into one stereo buffer of exactly the piece's length. Each note is rendered
 * alone and added to the dry bus and, where its instrument asks, to the effect sends; the effect
 * returns then join the dry bus. The finishing steps depend on their order: the fade and drive
 * change the level, so the gain is measured after them, and the ceiling acts on the levelled
 * signal. In a loop, sound running past the end wraps to the start.
 */
#include "mixdown.h"

#include <algorithm>
#include <cmath>

#include "drums.h"
#include "effects.h"
#include "voice.h"

namespace {

// `send` is a plain factor and `start` must not be negative. With 1000 samples, a sound starting
// at 990 puts its sample 15 at position 5 in a loop and is cut at the end otherwise. A sound
// longer than the loop wraps repeatedly, adding to itself.
void AddInto(StereoBuffer& bus, const StereoBuffer& sound, int64_t start, double send, bool loop) {
    const size_t n = bus.left.size();
    for (size_t i = 0; i < sound.left.size(); ++i) {
        size_t at = static_cast<size_t>(start) + i;
        if (at >= n) {
            if (!loop) {
                break;
            }
            at %= n;
        }
        bus.left[at] += sound.left[i] * send;
        bus.right[at] += sound.right[i] * send;
    }
}

// Both channels count as one signal, so the balance between them survives any gain worked out from
// this. The RMS needs at least one sample.
double Level(const StereoBuffer& mix, bool rms) {
    double sum = 0;
    double peak = 0;
    for (size_t i = 0; i < mix.left.size(); ++i) {
        sum += mix.left[i] * mix.left[i] + mix.right[i] * mix.right[i];
        peak = std::max({peak, std::fabs(mix.left[i]), std::fabs(mix.right[i])});
    }
    return rms ? std::sqrt(sum / (2.0 * static_cast<double>(mix.left.size()))) : peak;
}

// Above the knee, peaks bend smoothly towards the ceiling and never pass it.
double SoftCeiling(double x, double knee, double ceiling, size_t& limited) {
    double magnitude = std::fabs(x);
    if (magnitude <= knee) {
        return x;
    }
    ++limited;
    // The curve leaves the knee with slope 1, so there is no corner. With a knee of 0.5 and a
    // ceiling of 0.8, an input of 0.8 gives 0.5 + 0.3 * Tanh(1), about 0.73.
    double bent = knee + (ceiling - knee) * Tanh((magnitude - knee) / (ceiling - knee));
    return x < 0 ? -bent : bent;
}

}  // namespace

StereoBuffer MixPiece(const Piece& piece, MixStats& stats) {
    const size_t n = static_cast<size_t>(piece.length);
    auto empty = [n] {
        return StereoBuffer{std::vector<double>(n, 0.0), std::vector<double>(n, 0.0)};
    };
    StereoBuffer dry = empty();
    StereoBuffer reverbSend = empty();
    StereoBuffer echoSend = empty();
    for (const NoteEvent& note : piece.notes) {
        const Instrument& ins = piece.instruments[note.instrument];
        StereoBuffer sound =
            ins.drum == DrumKind::None ? RenderNote(ins, note) : RenderDrum(ins, note);
        AddInto(dry, sound, note.start, 1.0, piece.loop);
        if (ins.reverbSend > 0) {
            AddInto(reverbSend, sound, note.start, ins.reverbSend, piece.loop);
        }
        if (ins.echoSend > 0) {
            AddInto(echoSend, sound, note.start, ins.echoSend, piece.loop);
        }
    }
    // Multiplying before dividing keeps the whole-number result precise: 3 steps at tempo 120 with
    // 4 steps a beat give 16537 samples at 44.1 kHz.
    size_t echoDelay = static_cast<size_t>(piece.echo.steps) * static_cast<size_t>(SampleRate) *
                       60 / (static_cast<size_t>(piece.tempo) * piece.stepsPerBeat);
    StereoBuffer reverb = RunReverb(piece.reverb, reverbSend, piece.loop);
    StereoBuffer echo = RunEcho(piece.echo, echoDelay, echoSend, piece.loop);
    for (size_t i = 0; i < n; ++i) {
        dry.left[i] += reverb.left[i] + echo.left[i];
        dry.right[i] += reverb.right[i] + echo.right[i];
    }
    if (!piece.loop) {
        // A one-shot ends in silence: the last 10 ms fade out.
        size_t fade = std::min<size_t>(SampleRate / 100, n);
        // Done after the effects are added, so reverb and echo tails are faded too.
        for (size_t i = 0; i < fade; ++i) {
            double g = static_cast<double>(i) / fade;
            dry.left[n - 1 - i] *= g;
            dry.right[n - 1 - i] *= g;
        }
    }

    if (piece.driveDb > 0) {
        // Saturation relative to the mix's own peak, so the drive means the same
        // whatever the instruments' gains add up to.
        double drive = DbToGain(piece.driveDb) / std::max(Level(dry, false), 1e-12);
        // A 6 dB drive scales the loudest sample to about 2, which Tanh turns into 0.96.
        for (size_t i = 0; i < n; ++i) {
            dry.left[i] = Tanh(dry.left[i] * drive);
            dry.right[i] = Tanh(dry.right[i] * drive);
        }
    }
    double level = Level(dry, piece.levelIsRms);
    // A silent mix gets gain 0 rather than a division by zero.
    double gain = level > 0 ? DbToGain(piece.levelDb) / level : 0;
    double ceiling = DbToGain(piece.ceilingDb);
    double knee = DbToGain(piece.ceilingDb - 4);
    stats.limitedSamples = 0;
    for (size_t i = 0; i < n; ++i) {
        dry.left[i] *= gain;
        dry.right[i] *= gain;
        // A level set by the peak already sits under the ceiling.
        if (piece.levelIsRms) {
            // The count is per channel, so a moment too loud on both sides adds two.
            dry.left[i] = SoftCeiling(dry.left[i], knee, ceiling, stats.limitedSamples);
            dry.right[i] = SoftCeiling(dry.right[i], knee, ceiling, stats.limitedSamples);
        }
    }
    // Measured on the finished samples, so bending can leave the RMS under the level asked for.
    // The floor makes silence read -240 dB instead of minus infinity.
    stats.rmsDb = 20 * std::log10(std::max(Level(dry, true), 1e-12));
    stats.peakDb = 20 * std::log10(std::max(Level(dry, false), 1e-12));
    return dry;
}
