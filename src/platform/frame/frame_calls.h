// The frame's drawing calls are kept in a list and drawn into the framebuffer
// when its pixels are wanted. A frame that begins by covering the whole
// screen depends on its own calls alone, so when they equal those of the
// picture the framebuffer already holds, nothing is drawn again: the title
// and the result screens cost next to nothing while they stand still, and
// the calls before a whole cover (the clear under the sky) are never drawn.
#pragma once

#include <cstdint>

#include "platform/core/raster.h"

enum FrameCallKind : int32_t { FrameBox, FrameCircle, FrameTriangle, FrameText };

// Only four-byte fields: lists compare as plain bytes.
struct FrameCall {
    int32_t kind;
    // Box: x1 y1 x2 y2. Circle: cx cy r. Triangle: the three corners.
    // Text: x y font.
    int32_t at[6];
    uint32_t color;
    uint32_t edge;
    int32_t textStart;
    int32_t textLength;
};

// A level-5 frame with every bomb in flight makes about 2,000 calls.
constexpr int FrameListCalls = 8192;
constexpr int FrameListTextBytes = 32 * 1024;

struct FrameCallList {
    // Its first call covers the whole screen, so the picture depends on the
    // list alone.
    bool wholeFrame;
    int count;
    int textUsed;
    FrameCall calls[FrameListCalls];
    char text[FrameListTextBytes];
};

struct FrameDrawing {
    FrameCallList lists[2];
    int recording;
    // The other list is the picture the framebuffer holds.
    bool heldKnown;
    // Counts the times the framebuffer was drawn into.
    uint64_t generation;
    // The calls are made (and logged) but not kept: KeepFrameCalls.
    bool unkept;
};

extern FrameDrawing frameDrawing;

void RecordBox(int x1, int y1, int x2, int y2, uint32_t color);
void RecordCircle(int cx, int cy, int r, uint32_t color);
void RecordTriangle(int x1, int y1, int x2, int y2, int x3, int y3, uint32_t color);
void RecordText(int font, int x, int y, const char* utf8, uint32_t color, uint32_t edge);

// Draws what was recorded since, unless it is the picture already held.
void ResolveFrame();
// Off for frames whose picture nobody will see (a replay's run-up, the
// runner's frames with no PNG): their calls are not kept, and nothing is
// drawn. Switched between frames only; the framebuffer keeps the last
// picture drawn, which the next kept frame, covering the screen, replaces.
void KeepFrameCalls(bool keep);
// The memory the calls are drawn into: `framebuffer`, unless a window hands
// memory of its own in the same layout (its picture's texture), where drawing
// saves a copy of the whole picture a frame. The picture held moves with it.
// Null goes back to `framebuffer`.
void DrawFramesInto(Framebuffer* canvas);
Framebuffer& FrameCanvas();
// Changes whenever the framebuffer's pixels may have changed.
uint64_t FrameGeneration();
// The next frame is drawn in full whatever it holds, and nothing recorded is
// kept: for fonts closed or the framebuffer written by other means.
void ForgetFrame();
