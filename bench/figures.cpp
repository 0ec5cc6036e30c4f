/*
 * Keeps one value per known figure name in a fixed table and prints those that were set. The
 * name's position in the list is the index into the values, so adding a figure means adding its
 * name there.
 */
#include "figures.h"

#include <cstdio>
#include <cstring>

namespace {

// Printed in this order, whichever benchmark ran first.
const char* const FigureNames[] = {
    "frame_ms",
    "raster_ms",
    "fill_floor_ms",
    "raster_floor_ratio",
    "allocs_per_frame",
    "pacing_mean_ms",
    "pacing_p99_ms",
    "pacing_drift_frames",
    "window_present_mean_ms",
    "window_present_p99_ms",
    "window_late_share",
    "window_lateness_p99_ms",
    "input_to_present_p99_ms",
    "press_to_sound_ms",
    "press_to_sound_p99_ms",
    "sound_after_poll_ms",
    "sound_after_poll_p99_ms",
    "audio_underruns",
    "cpu_title_percent",
    "cpu_play_percent",
    "cpu_paused_percent",
    "rss_mb",
    "startup_ms",
};
constexpr int FigureCount = sizeof FigureNames / sizeof FigureNames[0];

// The flag tells a figure measured as 0, which is printed, from one never measured, which is not.
struct FigureValues {
    bool set[FigureCount];
    double value[FigureCount];
};

FigureValues figures = {};

}  // namespace

// Names are compared by content; an unknown one is reported on stderr and its value dropped.
void SetFigure(const char* name, double value) {
    for (int i = 0; i < FigureCount; ++i) {
        if (std::strcmp(FigureNames[i], name) == 0) {
            figures.set[i] = true;
            figures.value[i] = value;
            return;
        }
    }
    std::fprintf(stderr, "pyroskip-bench: unknown figure %s\n", name);
}

void PrintFigures() {
    for (int i = 0; i < FigureCount; ++i) {
        if (figures.set[i]) {
            std::printf("figure %s %.6f\n", FigureNames[i], figures.value[i]);
        }
    }
    std::fflush(stdout);
}
