// The state of one game and the options that outlive it. Plain records with
// fixed-size arrays, allocated once for the whole run.
#pragma once

#include <cstdint>

struct Vec2 {
    float x;
    float y;
};

constexpr int MaxBombs = 1000;
constexpr int CorridorPointCount = 131;

enum BombPhase { BombIdle = 0, BombFalling = 1, BombExploding = 2, BombRising = 3 };

struct Bomb {
    BombPhase phase;
    Vec2 pos;  // centre
    Vec2 vel;
    Vec2 acc;      // only y is written
    int timer;     // frames of explosion left
    Vec2 frag[3];  // unit directions of the fragments
};

struct CorridorPoint {
    int active;
    Vec2 pos;  // left edge of the band
    Vec2 vel;
    Vec2 acc;
};

struct CorridorEmitter {
    int x;
    int drift;
    int holdFrames;
};

struct Player {
    Vec2 pos;  // top-left corner of the 50 x 50 square
    Vec2 vel;
    Vec2 acc;
};

struct Options {
    int level;
    int corridorDisplay;
    int autoMode;
};

struct PlayState {
    Player player;
    int hp;
    int invulnSeconds;
    int timeLeft;
    int subSecondFrames;
    int activeSlots;
    int shakeOn;
    Vec2 shakeOffset;
    CorridorEmitter emitter;
    CorridorPoint corridor[CorridorPointCount];
    Bomb bombs[MaxBombs];
};

extern PlayState playState;
extern Options options;

// Where the picture stands this frame: moved by the shake, or still in calm
// pictures (the shake is rolled all the same).
Vec2 PictureShake();

// Start values of a game; leaves Options, subSecondFrames, shakeOffset, the
// emitter's drift and hold, and every bomb field but the phase untouched.
void ResetPlay();
