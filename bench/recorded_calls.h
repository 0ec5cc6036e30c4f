// The drawing calls of one frame, read back from the calls log, replayed
// straight into the rasterizer and the text renderer.
#pragma once

#include <cstdint>
#include <vector>

enum DrawKind { DrawClear, DrawBox, DrawCircle, DrawTriangle, DrawText };

struct DrawCall {
    DrawKind kind;
    int v[6];  // box: x1 y1 x2 y2; circle: cx cy r; triangle: three corners; text: x y
    uint32_t color;
    int font;       // text: the font handle
    char text[64];  // text: UTF-8
};

// Runs `frame` once with the calls log on and keeps its drawing calls (sound
// calls are left out). False with a message on stderr for a line it cannot read.
bool RecordFrameCalls(void (*frame)(), std::vector<DrawCall>* calls);
void ReplayCalls(const std::vector<DrawCall>& calls);
// Pixels written by the calls, overdraw counted: for each call, the pixels it
// sets in the framebuffer. Uses the framebuffer as scratch.
uint64_t CountWrittenPixels(const std::vector<DrawCall>& calls);
