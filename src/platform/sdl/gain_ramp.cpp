/*
 * Multiplies samples by a gain that moves towards the target, and stores the gain reached so that
 * the next buffer carries on from there.
 */
#include "platform/sdl/gain_ramp.h"

GainRamp MakeGainRamp(float gain, int frames) {
    return {gain, gain, 1.0f / static_cast<float>(frames < 1 ? 1 : frames)};
}

void ApplyGainRamp(GainRamp* ramp, int16_t* samples, int frames, int channels) {
    float gain = ramp->gain;
    const float target = ramp->target;
    if (gain == target && gain == 1.0f) {
        return;
    }
    for (int frame = 0; frame < frames; ++frame) {
        if (gain < target) {
            // The last step is cut short, so the gain lands exactly on the target and the equality
            // tests hold from then on.
            gain = gain + ramp->step < target ? gain + ramp->step : target;
        } else if (gain > target) {
            gain = gain - ramp->step > target ? gain - ramp->step : target;
        }
        for (int channel = 0; channel < channels; ++channel) {
            int16_t& sample = samples[frame * channels + channel];
            sample = static_cast<int16_t>(static_cast<float>(sample) * gain);
        }
    }
    ramp->gain = gain;
}
