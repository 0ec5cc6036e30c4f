/*
 * Turns a frame's text log back into drawing calls, draws them again and counts the pixels they
 * write. RecordFrameCalls captures the log in memory and parses it line by line into DrawCall
 * values; ReplayCalls hands these to the rasterizer in their recorded order, so later shapes cover
 * earlier ones. CountWrittenPixels replays them one at a time over a marker colour and counts what
 * changed, which leaves the framebuffer without the frame's picture.
 */
#include "recorded_calls.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/call_log.h"
#include "platform/core/raster.h"
#include "platform/text/text_render.h"
#include "shell/shell.h"

namespace {

// The log writes colours as 24 bits; the game's white is all ones.
uint32_t ColorOfHex(unsigned hex) {
    return hex == 0xFFFFFFu ? ColorWhite : hex;
}

// The handle is written only on a match.
bool FontOfName(const char* name, int* font) {
    if (std::strcmp(name, resources.fontLarge.logName) == 0) {
        *font = resources.fontLarge.handle;
    } else if (std::strcmp(name, resources.fontHuge.logName) == 0) {
        *font = resources.fontHuge.handle;
    } else if (std::strcmp(name, "default") == 0) {
        *font = DefaultFontHandle;
    } else {
        return false;
    }
    return true;
}

// The result says whether the line was understood, `drawing` whether it yields a call to keep: a
// "play " or "stop " line gives true with `drawing` false.
bool ParseLine(const char* line, DrawCall* call, bool* drawing) {
    *call = {};
    *drawing = true;
    unsigned hex = 0;
    int used = 0;
    if (std::strcmp(line, "clear") == 0) {
        call->kind = DrawClear;
        return true;
    }
    // sscanf returns the number of fields it converted, so a box needs its four coordinates and
    // the colour, 5 in all.
    if (std::sscanf(line, "box %d %d %d %d %x", &call->v[0], &call->v[1], &call->v[2], &call->v[3],
                    &hex) == 5) {
        call->kind = DrawBox;
        call->color = ColorOfHex(hex);
        return true;
    }
    if (std::sscanf(line, "circle %d %d %d %x", &call->v[0], &call->v[1], &call->v[2], &hex) == 4) {
        call->kind = DrawCircle;
        call->color = ColorOfHex(hex);
        return true;
    }
    if (std::sscanf(line, "triangle %d %d %d %d %d %d %x", &call->v[0], &call->v[1], &call->v[2],
                    &call->v[3], &call->v[4], &call->v[5], &hex) == 7) {
        call->kind = DrawTriangle;
        call->color = ColorOfHex(hex);
        return true;
    }
    char fontName[32];
    // %n is not counted in the result, hence 4; it stores the offset at which the text begins.
    // %31s leaves room for the null in fontName.
    if (std::sscanf(line, "text %31s %d %d %x %n", fontName, &call->v[0], &call->v[1], &hex,
                    &used) == 4 &&
        used > 0 && FontOfName(fontName, &call->font)) {
        call->kind = DrawText;
        call->color = ColorOfHex(hex);
        // Copies the rest of the line, spaces included, and cuts it to 63 bytes and a null.
        std::snprintf(call->text, sizeof call->text, "%s", line + used);
        return true;
    }
    *drawing = false;
    return std::strncmp(line, "play ", 5) == 0 || std::strncmp(line, "stop ", 5) == 0;
}

// Clipped bounding box of a call, [x0, x1) x [y0, y1); the whole screen for text.
void BoundsOf(const DrawCall& c, int* x0, int* y0, int* x1, int* y1) {
    int left = 0;
    int top = 0;
    int right = ScreenWidth;
    int bottom = ScreenHeight;
    switch (c.kind) {
        case DrawBox:
            left = c.v[0];
            top = c.v[1];
            // A box's right and bottom edges are already exclusive, so unlike the circle and
            // triangle it gets no + 1.
            right = c.v[2];
            bottom = c.v[3];
            break;
        case DrawCircle:
            left = c.v[0] - c.v[2];
            top = c.v[1] - c.v[2];
            // A circle at x 10 with radius 3 spans 7 to 13, so the exclusive right edge is 14.
            right = c.v[0] + c.v[2] + 1;
            bottom = c.v[1] + c.v[2] + 1;
            break;
        case DrawTriangle:
            left = std::min({c.v[0], c.v[2], c.v[4]});
            top = std::min({c.v[1], c.v[3], c.v[5]});
            right = std::max({c.v[0], c.v[2], c.v[4]}) + 1;
            bottom = std::max({c.v[1], c.v[3], c.v[5]}) + 1;
            break;
        case DrawClear:
        case DrawText:
            break;
    }
    *x0 = std::max(left, 0);
    *y0 = std::max(top, 0);
    *x1 = std::min(right, ScreenWidth);
    *y1 = std::min(bottom, ScreenHeight);
}

void FillBounds(int x0, int y0, int x1, int y1, uint32_t value) {
    for (int y = y0; y < y1; ++y) {
        std::fill(framebuffer.pixels + y * ScreenWidth + x0,
                  framebuffer.pixels + y * ScreenWidth + x1, value);
    }
}

// Must get the same bounds and marker value as the FillBounds before it; otherwise untouched
// pixels would count as written.
uint64_t CountChanged(int x0, int y0, int x1, int y1, uint32_t sentinel) {
    uint64_t count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            count += framebuffer.pixels[y * ScreenWidth + x] != sentinel ? 1 : 0;
        }
    }
    return count;
}

void ReplayCall(const DrawCall& c) {
    switch (c.kind) {
        case DrawClear:
            FillRect(framebuffer, 0, 0, ScreenWidth, ScreenHeight, ColorBlack);
            break;
        case DrawBox:
            FillRect(framebuffer, c.v[0], c.v[1], c.v[2], c.v[3], c.color);
            break;
        case DrawCircle:
            FillCircle(framebuffer, c.v[0], c.v[1], c.v[2], c.color);
            break;
        case DrawTriangle:
            FillTriangle(framebuffer, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5], c.color);
            break;
        case DrawText:
            // The game always draws its outlines in black.
            RenderText(framebuffer, c.font, c.v[0], c.v[1], c.text, c.color, ColorBlack);
            break;
    }
}

}  // namespace

bool RecordFrameCalls(void (*frame)(), std::vector<DrawCall>* calls) {
    char* data = nullptr;
    size_t size = 0;
    FILE* log = open_memstream(&data, &size);
    // The log is on only around this one run of the frame, and the pointer is cleared before the
    // stream closes, so no later call writes to a closed file.
    callLog = log;
    frame();
    callLog = nullptr;
    // open_memstream brings data and size up to date on a flush or close, so the text may be read
    // only after this. The buffer then belongs to the caller, who frees it below.
    std::fclose(log);
    calls->clear();
    bool ok = true;
    // strtok cuts the buffer up in place and remembers its position between calls, so nothing
    // inside the loop may use strtok itself. The first unreadable line ends the loop, and the
    // calls parsed before it stay in the vector.
    for (char* line = std::strtok(data, "\n"); line != nullptr && ok;
         line = std::strtok(nullptr, "\n")) {
        DrawCall call;
        bool drawing = false;
        ok = ParseLine(line, &call, &drawing);
        if (!ok) {
            std::fprintf(stderr, "pyroskip-bench: cannot replay the call \"%s\"\n", line);
        } else if (drawing) {
            calls->push_back(call);
        }
    }
    std::free(data);
    return ok;
}

void ReplayCalls(const std::vector<DrawCall>& calls) {
    for (const DrawCall& c : calls) {
        ReplayCall(c);
    }
}

uint64_t CountWrittenPixels(const std::vector<DrawCall>& calls) {
    uint64_t total = 0;
    for (const DrawCall& c : calls) {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        BoundsOf(c, &x0, &y0, &x1, &y1);
        // A call wholly off the screen has empty bounds after clipping and adds nothing.
        if (x0 >= x1 || y0 >= y1) {
            continue;
        }
        // A shape sets its pixels to its colour, so a background of the
        // opposite bits shows each one. Text writes 24-bit colours only, so
        // a background with the top byte set shows every pixel it blends.
        const uint32_t sentinel = c.kind == DrawText ? 0xFF000000u : ~c.color;
        FillBounds(x0, y0, x1, y1, sentinel);
        ReplayCall(c);
        // Each call gets a fresh background, so two 10 by 10 boxes at the same place on the screen
        // add 200, not 100.
        total += CountChanged(x0, y0, x1, y1, sentinel);
    }
    return total;
}
