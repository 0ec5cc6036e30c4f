// The drum kit: each kind is a short recipe of tones and filtered noise.
#pragma once

#include "dsp.h"
#include "score.h"

// One hit, panned and at the drum's gain; a pitched hit (a tom given a note)
// is tuned to that note.
StereoBuffer RenderDrum(const Instrument& drum, const NoteEvent& hit);
