#include "bombs.h"

#include <cmath>
#include <numbers>

#include "bomb_distance.h"
#include "flight.h"
#include "platform.h"
#include "play_state.h"
#include "player.h"
#include "resources.h"

namespace {

constexpr float SideSpeed = 3.0f;
// A rising bomb at or above this height turns to falling.
constexpr float TurnLine = -20.0f;
// Below this height a bomb never goes off in the air.
constexpr float LowestAirBurst = 380.0f;
constexpr int ExplosionFrames = 50;
constexpr int FlashUntil = 40;
constexpr int FragmentsUntil = 4;
constexpr int ShakeEndsAt = 30;

void LaunchBomb(Bomb& b, int lane) {
    b.phase = BombRising;
    b.acc.y = 0.0f;
    b.vel.y = LaunchSpeed;
    b.pos.y = LaunchY;
    b.vel.x = static_cast<float>(lane) * SideSpeed;
    const int spread = Rand(400);
    b.pos.x = static_cast<float>(1 - lane) * 200.0f + static_cast<float>(spread);
    // The bomb comes down about 400 to the side of where it starts; it must
    // not come down on the band launched this same frame.
    const float aim = static_cast<float>(lane * 400) + b.pos.x;
    const float centre = static_cast<float>(playState.emitter.x + 100);
    if (!LaunchClearsCorridor(b.pos.y, aim, centre)) {
        b.phase = BombIdle;
    }
}

void RiseBomb(Bomb& b, float yOld) {
    if (yOld > TurnLine) {
        if (yOld < GravityLine) {
            b.vel.y += FlightGravity;
            b.acc.y = FlightGravity;
        }
        b.pos.x += b.vel.x;
        b.pos.y = yOld + b.vel.y;
    } else {
        b.phase = BombFalling;
    }
}

// Grows and darkens from light blue as it climbs; the tint height is taken
// before the move, so the launch height gives the one-frame olive tint.
void DrawRisingBomb(const Bomb& b, int tintHeight) {
    const float y = b.pos.y;
    const int cx = static_cast<int>(b.pos.x);
    const int cy = static_cast<int>(y);
    const int outer = static_cast<int>((600.0f - y) * 30.0f / 670.0f + 5.0f);
    const int inner = static_cast<int>((600.0f - y) * 25.0f / 670.0f + 5.0f);
    const int redGreen = tintHeight * 150 / 1320 + 75;
    const int blue = tintHeight * 255 / 1320 + 127;
    DrawFilledCircle(cx, cy, outer, ColorWhite);
    DrawFilledCircle(cx, cy, inner, ColorFromRgb(redGreen, redGreen, blue));
}

void Detonate(Bomb& b, int slot) {
    b.timer = ExplosionFrames;
    b.phase = BombExploding;
    for (Vec2& f : b.frag) {
        f = FragmentDirection(Rand(6));
    }
    // At level 5 the bombs are so many that one in twenty is heard.
    if (options.level != 5 || slot % 20 == 1) {
        PlaySoundHandle(resources.seExplosion, PlayOnce);
    }
}

void FallBomb(Bomb& b, int slot) {
    bool keepFalling = false;
    if (b.pos.y < GroundLine) {
        const int burst = Rand(500);
        keepFalling = burst != 0 || b.pos.y > LowestAirBurst;
    }
    if (keepFalling) {
        b.pos.x += b.vel.x;
        b.vel.y += FlightGravity;
        b.acc.y = FlightGravity;
        b.pos.y += b.vel.y;
    } else {
        Detonate(b, slot);
    }
    const int cx = static_cast<int>(b.pos.x);
    const int cy = static_cast<int>(b.pos.y);
    DrawFilledCircle(cx, cy, 35, ColorWhite);
    DrawFilledCircle(cx, cy, 30, ColorBlack);
}

// The flash is black, grey or light grey, drawn afresh each frame. Calm
// pictures draw it in one steady orange instead, about as bright as the sky,
// so that it shows by its hue and does not flicker.
void DrawFlash(const Bomb& b, int shade) {
    const int grey = shade * 127;
    const Color color = CalmPictures() ? CalmFlashColor : ColorFromRgb(grey, grey, grey);
    const Vec2 shake = PictureShake();
    DrawFilledCircle(static_cast<int>(b.pos.x + shake.x), static_cast<int>(b.pos.y + shake.y), 70,
                     color);
}

// Every frame of its flash, a blast reaching the square's centre (cx, cy)
// costs a hit point; the invulnerability set by the first hit shields the
// player from the rest.
void HitPlayerInBlast(const Bomb& b, float cx, float cy) {
    PlayState& s = playState;
    if (BlastReaches(cx, cy, b.pos.x, b.pos.y) && s.invulnSeconds == 0) {
        s.hp -= 1;
        PlaySoundHandle(resources.seHit, PlayOnce);
        s.invulnSeconds = 2;
    }
}

void DrawFragments(const Bomb& b, int timer) {
    const Vec2 shake = PictureShake();
    const int size = timer / 4;
    const float sf = static_cast<float>(size);
    for (const Vec2& f : b.frag) {
        const float x = f.x * 20.0f / sf + (f.x * 50.0f + b.pos.x) + shake.x;
        const float y = b.pos.y - f.y * 50.0f - f.y * 20.0f / sf + shake.y;
        DrawFilledCircle(static_cast<int>(x), static_cast<int>(y), 3 * size, ColorWhite);
    }
}

void ExplodeBomb(Bomb& b, int shade, float cx, float cy) {
    const int timer = b.timer;
    if (timer == 0) {
        b.phase = BombIdle;
        return;
    }
    if (timer > FlashUntil) {
        DrawFlash(b, shade);
        HitPlayerInBlast(b, cx, cy);
        playState.shakeOn = 1;
    }
    if (timer >= FragmentsUntil && timer <= FlashUntil) {
        DrawFragments(b, timer);
        if (timer == ShakeEndsAt) {
            playState.shakeOn = 0;
        }
    }
    b.timer = timer - 1;
}

}  // namespace

void LaunchAndRiseBombs() {
    PlayState& s = playState;
    for (int j = 0; j < s.activeSlots; ++j) {
        Bomb& b = s.bombs[j];
        const int lane = Rand(2) - 1;
        const float yOld = b.pos.y;
        const int tintHeight = static_cast<int>(yOld + 70.0f);
        // A bomb launched on this visit first moves on the next frame.
        switch (b.phase) {
            case BombIdle:
                if (Rand(30) == 0) {
                    LaunchBomb(b, lane);
                }
                break;
            case BombRising:
                RiseBomb(b, yOld);
                DrawRisingBomb(b, tintHeight);
                break;
            case BombFalling:
            case BombExploding:
                break;
        }
    }
}

void FallAndExplodeBombs() {
    PlayState& s = playState;
    for (int j = 0; j < s.activeSlots; ++j) {
        Bomb& b = s.bombs[j];
        const int shade = Rand(2);
        const float cx = s.player.pos.x + PlayerCentreOffset;
        const float cy = s.player.pos.y + PlayerCentreOffset;
        // A bomb that detonates on this visit flashes from the next frame on.
        switch (b.phase) {
            case BombFalling:
                FallBomb(b, j);
                break;
            case BombExploding:
                ExplodeBomb(b, shade, cx, cy);
                break;
            case BombIdle:
            case BombRising:
                break;
        }
    }
}

float FragmentAngle(int step) {
    return static_cast<float>(step + 2) / 10.0f * std::numbers::pi_v<float>;
}

Vec2 FragmentDirection(int step) {
    const double angle = FragmentAngle(step);
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

int DensitySlots(int level, int timeLeft) {
    if (level < 5) {
        return ((65 - timeLeft) * level) / 2;
    }
    if (timeLeft > 20) {
        return (120 - timeLeft) * level * 2;
    }
    return MaxBombs;
}
