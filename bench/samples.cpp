/*
 * Picks an interpolated quantile from a vector of samples.
 */
#include "samples.h"

#include <algorithm>

double Quantile(std::vector<double>& samples, double fraction) {
    if (samples.empty()) {
        return 0.0;
    }
    std::sort(samples.begin(), samples.end());
    // Linear between the two nearest ranks.
    const double rank = fraction * static_cast<double>(samples.size() - 1);
    const auto low = static_cast<size_t>(rank);
    // At the top rank low + 1 would be past the end. Four samples at 0.5 give rank 1.5, halfway
    // between samples[1] and samples[2].
    const size_t high = std::min(low + 1, samples.size() - 1);
    const double part = rank - static_cast<double>(low);
    return samples[low] + (samples[high] - samples[low]) * part;
}
