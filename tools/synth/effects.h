// The send effects. For a looping piece each runs twice round the loop and
// keeps the second pass, so the tail of the end already rings at the start.
#pragma once

#include "dsp.h"
#include "score.h"

StereoBuffer RunReverb(const Reverb& reverb, const StereoBuffer& send, bool loop);
StereoBuffer RunEcho(const Echo& echo, size_t delaySamples, const StereoBuffer& send, bool loop);
