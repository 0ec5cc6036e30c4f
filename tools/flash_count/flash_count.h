// Counts general flashes in a sequence of frames, as broadcasters' flash
// tests do. Every 341 x 256 window of the picture (a 10-degree field at a
// usual viewing distance), stepped by 32 pixels, is watched on its own. A
// frame is a transition of a window, up or down, when at least a quarter of
// its pixels change relative luminance by 0.1 or more that way, the darker
// side under 0.8. Transitions the same way in a row count once; a flash is a
// pair of opposite transitions. The result is the most flashes any window
// shows within any 60 consecutive frames (one second).
#pragma once

#include <cstdint>
#include <vector>

constexpr int FlashWindowWidth = 341;
constexpr int FlashWindowHeight = 256;
constexpr int FlashWindowStep = 32;
constexpr int FramesPerSecond = 60;

struct FlashWindow {
    int x;
    int y;
    int lastDirection;           // +1 up, -1 down, 0 none yet
    std::vector<int64_t> turns;  // frames of the transitions within the last second
};

struct FlashCounter {
    int width = 0;
    int height = 0;
    int64_t frames = 0;
    std::vector<float> previous;  // luminance of the last frame
    std::vector<int32_t> upSums;  // integral images of the pixels that went up / down
    std::vector<int32_t> downSums;
    std::vector<FlashWindow> windows;
    // The worst second seen: flashes, window and the frame that ends it.
    int mostFlashes = 0;
    int mostX = 0;
    int mostY = 0;
    int64_t mostEndFrame = 0;
};

// False when the picture is smaller than one window.
bool StartFlashCounter(FlashCounter* counter, int width, int height);
// The next frame, `width` x `height` RGB bytes, rows without padding.
void AddFlashFrame(FlashCounter* counter, const uint8_t* rgb);
// Relative luminance (0..1) of an sRGB colour.
float RelativeLuminance(uint8_t red, uint8_t green, uint8_t blue);
