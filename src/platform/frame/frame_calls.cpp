/*
 * Collects box, circle, triangle and text calls in one of two lists and draws them onto the canvas
 * when ResolveFrame is called, or sooner if the list cannot take the next call. While heldKnown is
 * set, the other list describes the picture on the canvas, and a whole-screen list equal to it is
 * dropped undrawn. After a whole-screen list is drawn the two swap roles, so that it becomes the
 * one to compare the next frame with.
 */
#include "platform/frame/frame_calls.h"

#include <algorithm>
#include <cstring>

#include "platform/text/text_render.h"

FrameDrawing frameDrawing;

namespace {

// Never null: DrawFramesInto turns null into `framebuffer`.
Framebuffer* canvas = &framebuffer;

FrameCallList& Recording() {
    return frameDrawing.lists[frameDrawing.recording];
}

FrameCallList& Held() {
    return frameDrawing.lists[1 - frameDrawing.recording];
}

void StartList(FrameCallList& list, bool wholeFrame) {
    list.wholeFrame = wholeFrame;
    list.count = 0;
    list.textUsed = 0;
}

struct Box {
    int left, top, right, bottom;
};

// What of a box's call lies on the screen; empty when right <= left or
// bottom <= top.
Box OnScreen(const int32_t* at) {
    return {std::max(at[0], 0), std::max(at[1], 0), std::min(at[2], ScreenWidth),
            std::min(at[3], ScreenHeight)};
}

// A box with another drawn right over it: only the bands the other leaves
// showing are filled (the frame's clear under its sky writes the screen once,
// not twice). The pixels are the same as filling it whole.
void FillBoxUnder(const int32_t* at, const int32_t* over, uint32_t color) {
    const Box a = OnScreen(at);
    const Box b = OnScreen(over);
    // The bands below are right only for boxes that overlap; otherwise the lower box is filled
    // whole.
    if (b.left >= b.right || b.top >= b.bottom || b.left >= a.right || b.right <= a.left ||
        b.top >= a.bottom || b.bottom <= a.top) {
        FillRect(*canvas, a.left, a.top, a.right, a.bottom, color);
        return;
    }
    // Full-width bands above and below, then the sides between them. Under a box 100 50 700 400, a
    // clear of 800 x 600 fills rows 0 to 50 and 400 to 600, then columns 0 to 100 and 700 to 800
    // of rows 50 to 400. Where the upper box reaches past an edge the band comes out empty and
    // FillRect draws nothing.
    FillRect(*canvas, a.left, a.top, a.right, b.top, color);
    FillRect(*canvas, a.left, b.bottom, a.right, a.bottom, color);
    const int top = std::max(a.top, b.top);
    const int bottom = std::min(a.bottom, b.bottom);
    FillRect(*canvas, a.left, top, b.left, bottom, color);
    FillRect(*canvas, b.right, top, a.right, bottom, color);
}

void Draw(const FrameCallList& list) {
    for (int i = 0; i < list.count; ++i) {
        const FrameCall& call = list.calls[i];
        const int32_t* at = call.at;
        switch (call.kind) {
            case FrameBox:
                // The gap left for the next box is filled on the next turn of the loop, before any
                // other call is drawn. A call of another kind in between rules this out, as it
                // could show in the gap.
                if (i + 1 < list.count && list.calls[i + 1].kind == FrameBox) {
                    FillBoxUnder(at, list.calls[i + 1].at, call.color);
                } else {
                    FillRect(*canvas, at[0], at[1], at[2], at[3], call.color);
                }
                break;
            case FrameCircle:
                FillCircle(*canvas, at[0], at[1], at[2], call.color);
                break;
            case FrameTriangle:
                FillTriangle(*canvas, at[0], at[1], at[2], at[3], at[4], at[5], call.color);
                break;
            case FrameText:
                RenderText(*canvas, at[2], at[0], at[1], list.text + call.textStart, call.color,
                           call.edge);
                break;
            default:
                break;
        }
    }
    ++frameDrawing.generation;
}

// The counts are compared first because they set how many bytes to compare. Calls are built from
// zeroed structs, so fields a kind does not use are equal too.
bool SameCalls(const FrameCallList& a, const FrameCallList& b) {
    return a.count == b.count && a.textUsed == b.textUsed &&
           std::memcmp(a.calls, b.calls, sizeof(FrameCall) * static_cast<size_t>(a.count)) == 0 &&
           std::memcmp(a.text, b.text, static_cast<size_t>(a.textUsed)) == 0;
}

// A full list is drawn as it stands; what follows is drawn over it.
void DrawAndRestart() {
    Draw(Recording());
    // The canvas now holds a part of a frame that neither list describes, so nothing may be
    // compared with it until a whole-screen list is drawn again.
    frameDrawing.heldKnown = false;
    StartList(Recording(), false);
}

// Room for one more call and its text.
FrameCallList& ListWithRoom(size_t textBytes) {
    const FrameCallList& list = Recording();
    if (list.count == FrameListCalls ||
        static_cast<size_t>(list.textUsed) + textBytes > static_cast<size_t>(FrameListTextBytes)) {
        DrawAndRestart();
    }
    return Recording();
}

void Append(const FrameCall& call) {
    FrameCallList& list = ListWithRoom(0);
    list.calls[list.count++] = call;
}

bool CoversScreen(int x1, int y1, int x2, int y2) {
    return x1 <= 0 && y1 <= 0 && x2 >= ScreenWidth && y2 >= ScreenHeight;
}

}  // namespace

void RecordBox(int x1, int y1, int x2, int y2, uint32_t color) {
    if (frameDrawing.unkept) {
        return;
    }
    // Every opaque pixel under it would be drawn over: only what follows counts.
    if (CoversScreen(x1, y1, x2, y2)) {
        // The list is emptied before the box is appended, so the box becomes its first call, as
        // wholeFrame requires.
        StartList(Recording(), true);
    }
    FrameCall call = {};
    call.kind = FrameBox;
    call.at[0] = x1;
    call.at[1] = y1;
    call.at[2] = x2;
    call.at[3] = y2;
    call.color = color;
    Append(call);
}

void RecordCircle(int cx, int cy, int r, uint32_t color) {
    if (frameDrawing.unkept) {
        return;
    }
    FrameCall call = {};
    call.kind = FrameCircle;
    call.at[0] = cx;
    call.at[1] = cy;
    call.at[2] = r;
    call.color = color;
    Append(call);
}

void RecordTriangle(int x1, int y1, int x2, int y2, int x3, int y3, uint32_t color) {
    if (frameDrawing.unkept) {
        return;
    }
    FrameCall call = {};
    call.kind = FrameTriangle;
    const int corners[6] = {x1, y1, x2, y2, x3, y3};
    std::memcpy(call.at, corners, sizeof corners);
    call.color = color;
    Append(call);
}

void RecordText(int font, int x, int y, const char* utf8, uint32_t color, uint32_t edge) {
    if (frameDrawing.unkept) {
        return;
    }
    const size_t length = std::strlen(utf8);
    if (length + 1 > static_cast<size_t>(FrameListTextBytes)) {
        // Longer than any list holds: drawn at once over what came before.
        DrawAndRestart();
        RenderText(*canvas, font, x, y, utf8, color, edge);
        ++frameDrawing.generation;
        return;
    }
    // Room is made before textUsed is read below: a restart sets it back to 0, and an offset taken
    // earlier would point at the wrong text.
    FrameCallList& list = ListWithRoom(length + 1);
    FrameCall call = {};
    call.kind = FrameText;
    call.at[0] = x;
    call.at[1] = y;
    call.at[2] = font;
    call.color = color;
    call.edge = edge;
    call.textStart = list.textUsed;
    call.textLength = static_cast<int32_t>(length);
    std::memcpy(list.text + list.textUsed, utf8, length + 1);
    list.textUsed += static_cast<int>(length) + 1;
    list.calls[list.count++] = call;
}

void ResolveFrame() {
    FrameCallList& list = Recording();
    // Nothing new was recorded, so the canvas and what is known of it stay as they are.
    if (list.count == 0) {
        return;
    }
    if (list.wholeFrame && frameDrawing.heldKnown && SameCalls(list, Held())) {
        // The lists do not swap here: the held one still describes the canvas, and the generation
        // stays the same because no pixel changed.
        StartList(list, false);
        return;
    }
    Draw(list);
    // A list that does not cover the screen was drawn over the older picture, so its calls alone
    // cannot describe the result.
    frameDrawing.heldKnown = list.wholeFrame;
    if (list.wholeFrame) {
        frameDrawing.recording = 1 - frameDrawing.recording;
    }
    StartList(Recording(), false);
}

void KeepFrameCalls(bool keep) {
    frameDrawing.unkept = !keep;
}

void DrawFramesInto(Framebuffer* where) {
    Framebuffer* next = where != nullptr ? where : &framebuffer;
    // The picture is copied along so that the held list stays true of the new canvas. The old
    // canvas must therefore still be readable during this call.
    if (next != canvas) {
        *next = *canvas;
        canvas = next;
    }
}

Framebuffer& FrameCanvas() {
    return *canvas;
}

uint64_t FrameGeneration() {
    return frameDrawing.generation;
}

void ForgetFrame() {
    StartList(Recording(), false);
    // With this off even a frame with the same calls is drawn again, as the same calls may now
    // give other pixels.
    frameDrawing.heldKnown = false;
    ++frameDrawing.generation;
}
