// Plays a parsed score into a stereo mix at the score's level.
#pragma once

#include "dsp.h"
#include "score.h"

struct MixStats {
    double rmsDb = 0;
    double peakDb = 0;
    size_t limitedSamples = 0;  // samples the soft ceiling had to bend
};

// Samples in [-1, 1], piece.length long.
StereoBuffer MixPiece(const Piece& piece, MixStats& stats);
