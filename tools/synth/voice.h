// Pitched instruments: oscillators through an envelope and filters.
#pragma once

#include "dsp.h"
#include "score.h"

// The note from its start to the end of its release, panned and at the
// instrument's gain.
StereoBuffer RenderNote(const Instrument& ins, const NoteEvent& note);
