// The mix's master gain, which glides to its target in a straight line over a
// few milliseconds instead of jumping: pausing, resuming and muting then
// start and end without a click.
#pragma once

#include <cstdint>

struct GainRamp {
    float gain;    // now, 0..1
    float target;  // 0 or 1
    float step;    // change per sample frame
};

// A ramp at `gain` that takes `frames` sample frames from silence to full.
GainRamp MakeGainRamp(float gain, int frames);
// Scales interleaved 16-bit samples in place, moving the gain one step per
// frame towards its target.
void ApplyGainRamp(GainRamp* ramp, int16_t* samples, int frames, int channels);
