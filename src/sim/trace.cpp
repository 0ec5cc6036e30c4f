#include "sim/trace.h"

#include <cmath>

#include "play/play_state.h"
#include "shell/shell.h"

namespace {

// %.9g reads back as the same single-precision value; JSON has no NaN.
void PrintFloat(FILE* out, float value) {
    if (std::isfinite(value)) {
        std::fprintf(out, "%.9g", static_cast<double>(value));
    } else {
        std::fputs("null", out);
    }
}

void PrintVec(FILE* out, const char* name, Vec2 v) {
    std::fprintf(out, ",\"%s\":[", name);
    PrintFloat(out, v.x);
    std::fputc(',', out);
    PrintFloat(out, v.y);
    std::fputc(']', out);
}

}  // namespace

void WriteTraceLine(FILE* out, int frame) {
    const PlayState& s = playState;
    int phases[4] = {0, 0, 0, 0};
    for (const Bomb& bomb : s.bombs) {
        const int phase = static_cast<int>(bomb.phase);
        if (phase >= 0 && phase < 4) {
            ++phases[phase];
        }
    }
    int corridor = 0;
    for (const CorridorPoint& point : s.corridor) {
        corridor += point.active != 0 ? 1 : 0;
    }
    std::fprintf(out,
                 "{\"frame\":%d,\"screen\":%d,\"pad\":%u,\"level\":%d,\"corridorDisplay\":%d,"
                 "\"autoMode\":%d,\"timeLeft\":%d,\"hp\":%d,\"invulnSeconds\":%d,"
                 "\"subSecondFrames\":%d,\"activeSlots\":%d,\"shakeOn\":%d",
                 frame, currentScreen, static_cast<unsigned>(padBits), options.level,
                 options.corridorDisplay, options.autoMode, s.timeLeft, s.hp, s.invulnSeconds,
                 s.subSecondFrames, s.activeSlots, s.shakeOn);
    PrintVec(out, "shake", s.shakeOffset);
    PrintVec(out, "pos", s.player.pos);
    PrintVec(out, "vel", s.player.vel);
    PrintVec(out, "acc", s.player.acc);
    std::fprintf(out,
                 ",\"emitter\":[%d,%d,%d],\"bombs\":[%d,%d,%d,%d],\"corridor\":%d,"
                 "\"rand\":%llu}\n",
                 s.emitter.x, s.emitter.drift, s.emitter.holdFrames, phases[BombIdle],
                 phases[BombFalling], phases[BombExploding], phases[BombRising], corridor,
                 static_cast<unsigned long long>(RandDrawCount()));
}
