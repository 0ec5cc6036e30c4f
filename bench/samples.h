// Order statistics of measured times, over a buffer reserved before the
// measurement so that recording a sample allocates nothing.
#pragma once

#include <vector>

// The value below which `fraction` of the samples lie (0.5: the median).
// Sorts the samples.
double Quantile(std::vector<double>& samples, double fraction);
