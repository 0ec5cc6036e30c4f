/*
 * Builds the JSON line piece by piece in a caller's fixed buffer, from the global play state,
 * options, input word and screen. Each piece is printed at the end of the last one, and Advance
 * moves that end. The bytes feed the replay checksums, so a change to a field, its order or its
 * number format makes recorded checksums differ.
 */
#include "replay/trace_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "play/play_state.h"
#include "shell/shell.h"

namespace {

// `used` stays below TraceLineBytes, so there is room for at least the terminating zero.
struct LineWriter {
    char* line;
    size_t used;
};

char* End(LineWriter* out) {
    return out->line + out->used;
}

size_t Room(const LineWriter* out) {
    return TraceLineBytes - out->used;
}

// After each snprintf at End: what it wrote is part of the line.
void Advance(LineWriter* out, int written) {
    // snprintf returns the length it wanted, not what fitted: at 500 used, a piece of 30 would
    // give 530, and the cap makes it 511. A negative result, an error, adds nothing.
    if (written > 0) {
        out->used = std::min(TraceLineBytes - 1, out->used + static_cast<size_t>(written));
    }
}

// %.9g reads back as the same single-precision value; JSON has no NaN.
void AppendFloat(LineWriter* out, float value) {
    if (std::isfinite(value)) {
        Advance(out, std::snprintf(End(out), Room(out), "%.9g", static_cast<double>(value)));
    } else {
        Advance(out, std::snprintf(End(out), Room(out), "null"));
    }
}

// Begins with a comma, so it can only follow another member; `name` goes in without escaping.
void AppendVec(LineWriter* out, const char* name, Vec2 v) {
    Advance(out, std::snprintf(End(out), Room(out), ",\"%s\":[", name));
    AppendFloat(out, v.x);
    Advance(out, std::snprintf(End(out), Room(out), ","));
    AppendFloat(out, v.y);
    Advance(out, std::snprintf(End(out), Room(out), "]"));
}

}  // namespace

// The frame number is part of the line, so equal states on different frames hash differently:
// playback must count frames from start-up as the recorder did.
size_t FormatTraceLine(char (&line)[TraceLineBytes], int64_t frame) {
    const PlayState& s = playState;
    int phases[4] = {0, 0, 0, 0};
    for (const Bomb& bomb : s.bombs) {
        const int phase = static_cast<int>(bomb.phase);
        // Keeps the index inside `phases`; a bomb with another phase is not counted.
        if (phase >= 0 && phase < 4) {
            ++phases[phase];
        }
    }
    int corridor = 0;
    for (const CorridorPoint& point : s.corridor) {
        corridor += point.active != 0 ? 1 : 0;
    }
    LineWriter out = {line, 0};
    Advance(&out,
            std::snprintf(
                End(&out), Room(&out),
                "{\"frame\":%lld,\"screen\":%d,\"pad\":%u,\"level\":%d,\"corridorDisplay\":%d,"
                "\"autoMode\":%d,\"timeLeft\":%d,\"hp\":%d,\"invulnSeconds\":%d,"
                "\"subSecondFrames\":%d,\"activeSlots\":%d,\"shakeOn\":%d",
                static_cast<long long>(frame), currentScreen, static_cast<unsigned>(padBits),
                options.level, options.corridorDisplay, options.autoMode, s.timeLeft, s.hp,
                s.invulnSeconds, s.subSecondFrames, s.activeSlots, s.shakeOn));
    AppendVec(&out, "shake", s.shakeOffset);
    AppendVec(&out, "pos", s.player.pos);
    AppendVec(&out, "vel", s.player.vel);
    AppendVec(&out, "acc", s.player.acc);
    Advance(&out,
            std::snprintf(End(&out), Room(&out),
                          ",\"emitter\":[%d,%d,%d],\"bombs\":[%d,%d,%d,%d],\"corridor\":%d,"
                          "\"rand\":%llu}\n",
                          s.emitter.x, s.emitter.drift, s.emitter.holdFrames, phases[BombIdle],
                          phases[BombFalling], phases[BombExploding], phases[BombRising], corridor,
                          static_cast<unsigned long long>(RandDrawCount())));
    // The length leaves out the terminating zero, so the hash covers just the text.
    return out.used;
}
