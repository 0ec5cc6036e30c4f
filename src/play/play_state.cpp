/*
 * Holds the one game state and the options, and resets a game in place.
 */
#include "play_state.h"

#include "platform.h"

PlayState playState = {};
Options options = {1, 0, 0};

Vec2 PictureShake() {
    return CalmPictures() ? Vec2{0.0f, 0.0f} : playState.shakeOffset;
}

void ResetPlay() {
    PlayState& s = playState;
    s.player.acc = {0, 0};
    s.player.vel = {0, 0};
    s.player.pos = {375, 450};
    s.hp = 5;
    s.invulnSeconds = 0;
    s.timeLeft = 60;
    s.shakeOn = 0;
    s.emitter.x = Rand(600);
    // Idle is enough: LaunchBomb rewrites position and velocity before a bomb moves.
    for (Bomb& bomb : s.bombs) {
        bomb.phase = BombIdle;
    }
    for (CorridorPoint& point : s.corridor) {
        point.active = 0;
    }
    // Lasts one frame; UpdatePlay then applies DensitySlots, so level 1 with 60 left gives 5 / 2 =
    // 2.
    s.activeSlots = 1;
    for (CorridorPoint& point : s.corridor) {
        point.pos = {0, 0};
        point.vel = {0, 0};
        point.acc = {0, 0};
    }
}
