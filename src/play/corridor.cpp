#include "corridor.h"

#include "flight.h"
#include "platform.h"
#include "play_state.h"

namespace {

constexpr int EmitterMaxX = 600;
constexpr float BandWidth = 200.0f;
// The player's square is 50 wide, so its left edge may sit up to 150 into the band.
constexpr float PullSpan = 150.0f;

void ChooseDrift(CorridorEmitter& e) {
    e.holdFrames = Rand(150) + 30;
    e.drift = (3 - Rand(6)) * options.level;
    if (e.drift == 0) {
        // A second chance to move; level 1 halves to 0 and so may stand still.
        e.drift = (3 - Rand(6)) * (options.level / 2) * 2;
    }
}

void PullPlayerInto(const CorridorPoint& p) {
    Vec2& player = playState.player.pos;
    if (p.pos.x > player.x) {
        player.x = p.pos.x;
    }
    if (player.x > p.pos.x + PullSpan) {
        player.x = p.pos.x + PullSpan;
    }
}

}  // namespace

void EmitterStep() {
    CorridorEmitter& e = playState.emitter;
    if (e.holdFrames > 0 && e.x >= 0 && e.x <= EmitterMaxX) {
        // May step just past the edge; the next frame brings it back.
        e.holdFrames -= 1;
        e.x += e.drift;
        return;
    }
    ChooseDrift(e);
    if (e.x < 0) {
        e.x = 0;
    } else if (e.x > EmitterMaxX) {
        e.x = EmitterMaxX;
    }
}

void CorridorPass() {
    bool launched = false;
    for (CorridorPoint& p : playState.corridor) {
        if (p.active != 0) {
            const float vy = p.vel.y;
            if (vy > 0.0f && p.pos.y > GroundLine) {
                if (options.autoMode == 1) {
                    PullPlayerInto(p);
                }
                p.active = 0;
            }
            if (p.pos.y < GravityLine || p.acc.y != 0.0f) {
                p.acc.y = FlightGravity;
            }
            p.vel.y = p.acc.y + vy;
            p.pos.y += p.vel.y;
        } else if (!launched) {
            // The entry freed by a landing is reused only on the next frame.
            launched = true;
            p.active = 1;
            p.acc.y = 0.0f;
            p.pos = {static_cast<float>(playState.emitter.x), LaunchY};
            p.vel.y = LaunchSpeed;
        }
    }
}

void DrawCorridor(bool falling) {
    if (options.corridorDisplay != 1) {
        return;
    }
    const Color color = falling ? ColorFromRgb(255, 255, 0) : ColorFromRgb(255, 255, 188);
    for (int j = 0; j < CorridorPointCount; ++j) {
        const int n = j + 1 < CorridorPointCount ? j + 1 : 0;
        const CorridorPoint& a = playState.corridor[j];
        const CorridorPoint& b = playState.corridor[n];
        if (a.active == 0 || b.active == 0) {
            continue;
        }
        // A point standing still at its peak belongs to neither direction.
        const bool wanted = falling ? a.vel.y > 0.0f : a.vel.y < 0.0f;
        if (!wanted) {
            continue;
        }
        const int xa = static_cast<int>(a.pos.x);
        const int xaRight = static_cast<int>(a.pos.x + BandWidth);
        const int ya = static_cast<int>(a.pos.y);
        const int xb = static_cast<int>(b.pos.x);
        const int xbRight = static_cast<int>(b.pos.x + BandWidth);
        const int yb = static_cast<int>(b.pos.y);
        DrawFilledTriangle(xa, ya, xaRight, ya, xb, yb, color);
        DrawFilledTriangle(xaRight, ya, xb, yb, xbRight, yb, color);
    }
}
