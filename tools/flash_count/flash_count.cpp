/*
 * Turns each frame into luminance, marks the pixels that rose or fell enough since the frame
 * before, and stores both sets as integral images, so a window's count costs four lookups however
 * much windows overlap. Windows where enough pixels moved get a transition, and the worst second
 * is kept in the counter. StartFlashCounter must succeed before AddFlashFrame is called, once per
 * frame in order, because each call compares with the luminance the last one left.
 */
#include "flash_count.h"

#include <cmath>

namespace {

constexpr float ChangeThreshold = 0.1f;
constexpr float DarkerSideBelow = 0.8f;

float LinearFromSrgb(int component) {
    const double c = component / 255.0;
    return static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
}

struct LinearTable {
    float values[256];
};

const LinearTable& Linear() {
    static const LinearTable table = [] {
        LinearTable t{};
        for (int i = 0; i < 256; ++i) {
            t.values[i] = LinearFromSrgb(i);
        }
        return t;
    }();
    return table;
}

// The window positions along one side: every step, and the far edge too, so
// that the whole picture is watched.
std::vector<int> WindowStarts(int size, int window) {
    // Needs size >= window, or back() below reads an empty vector; StartFlashCounter checks this
    // first. A size of 400 with window 341 gives 0 and 32, then 59 for the far edge.
    std::vector<int> starts;
    for (int at = 0; at + window <= size; at += FlashWindowStep) {
        starts.push_back(at);
    }
    if (starts.back() + window < size) {
        starts.push_back(size - window);
    }
    return starts;
}

int32_t SumIn(const std::vector<int32_t>& sums, int stride, int x, int y, int w, int h) {
    return sums[(y + h) * stride + x + w] - sums[y * stride + x + w] - sums[(y + h) * stride + x] +
           sums[y * stride + x];
}

void AddTransition(FlashCounter* counter, FlashWindow& window, int direction) {
    if (direction == window.lastDirection) {
        return;
    }
    window.lastDirection = direction;
    const int64_t frame = counter->frames;
    window.turns.push_back(frame);
    // Keep only the transitions of the second that ends with this frame.
    size_t first = 0;
    // Stops in range because the frame just pushed never matches. At frame 100, a turn at 40 is
    // dropped and one at 41 stays.
    while (window.turns[first] <= frame - FramesPerSecond) {
        ++first;
    }
    window.turns.erase(window.turns.begin(), window.turns.begin() + static_cast<long>(first));
    // Neighbouring turns have opposite directions, so each two make a flash: five turns give 2.
    const int flashes = static_cast<int>(window.turns.size() / 2);
    // Strictly greater, so a tie keeps the earliest second.
    if (flashes > counter->mostFlashes) {
        counter->mostFlashes = flashes;
        counter->mostX = window.x;
        counter->mostY = window.y;
        counter->mostEndFrame = frame;
    }
}

}  // namespace

float RelativeLuminance(uint8_t red, uint8_t green, uint8_t blue) {
    const LinearTable& linear = Linear();
    return 0.2126f * linear.values[red] + 0.7152f * linear.values[green] +
           0.0722f * linear.values[blue];
}

bool StartFlashCounter(FlashCounter* counter, int width, int height) {
    if (width < FlashWindowWidth || height < FlashWindowHeight) {
        return false;
    }
    *counter = FlashCounter{};
    counter->width = width;
    counter->height = height;
    const size_t sums = static_cast<size_t>(width + 1) * (height + 1);
    counter->upSums.assign(sums, 0);
    counter->downSums.assign(sums, 0);
    for (int y : WindowStarts(height, FlashWindowHeight)) {
        for (int x : WindowStarts(width, FlashWindowWidth)) {
            counter->windows.push_back(FlashWindow{x, y, 0, {}});
        }
    }
    return true;
}

void AddFlashFrame(FlashCounter* counter, const uint8_t* rgb) {
    const int width = counter->width;
    const int height = counter->height;
    const int stride = width + 1;
    const bool first = counter->previous.empty();
    if (first) {
        counter->previous.resize(static_cast<size_t>(width) * height);
    }
    for (int y = 0; y < height; ++y) {
        int32_t upRow = 0;
        int32_t downRow = 0;
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            const float now = RelativeLuminance(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
            // The first frame is compared with itself, so it yields no transitions.
            const float before = first ? now : counter->previous[i];
            counter->previous[i] = now;
            // On a rise the darker side is the earlier value: 0.75 to 0.9 counts, 0.85 to 1.0 does
            // not.
            upRow += now - before >= ChangeThreshold && before < DarkerSideBelow;
            downRow += before - now >= ChangeThreshold && now < DarkerSideBelow;
            // Shifted by one so that row 0 and column 0 stay zero, which lets SumIn handle windows
            // at the top and left edges without a special case.
            const size_t at = static_cast<size_t>(y + 1) * stride + x + 1;
            counter->upSums[at] = counter->upSums[at - stride] + upRow;
            counter->downSums[at] = counter->downSums[at - stride] + downRow;
        }
    }
    // Rounds up, so less than a quarter can't pass; 341 x 256 gives exactly 21824.
    const int32_t quarter = (FlashWindowWidth * FlashWindowHeight + 3) / 4;
    for (FlashWindow& window : counter->windows) {
        const int32_t up =
            SumIn(counter->upSums, stride, window.x, window.y, FlashWindowWidth, FlashWindowHeight);
        const int32_t down = SumIn(counter->downSums, stride, window.x, window.y, FlashWindowWidth,
                                   FlashWindowHeight);
        if (up >= quarter) {
            AddTransition(counter, window, +1);
        }
        if (down >= quarter) {
            AddTransition(counter, window, -1);
        }
    }
    // Raised last, so frame numbers in turns and mostEndFrame start at 0.
    counter->frames += 1;
}
