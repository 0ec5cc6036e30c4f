/*
 * Checks the live game state after each frame and, at the first broken rule, leaves a sentence in
 * the watch and returns false. CheckSoakFrame first applies range checks that hold on every
 * screen, then hands over to the rules for the screen the frame began on. Those rules run a small
 * model beside the game, with its own frame counts, and pass values from screen to screen in
 * SoakWatch: the leftover counter at the start of a game, the resting square, the time left on
 * returning to the title. StartSoakWatch must come first, and every frame must be checked exactly
 * once or the counts drift from the game.
 */
#include "soak/soak_watch.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "shell/shell.h"

namespace {

// The leftover counter takes the values 0 to 60, so a full second on the game's clock lasts 61
// frames.
constexpr int SecondFrames = 61;
constexpr int GameSeconds = 60;
constexpr int ResultFrames = 120;
// A jump from standing climbs 35 + 33 + ... + 1 = 324 pixels above y = 450,
// and no gravity in the air ever pulls upwards.
constexpr float JumpTop = 126.0f;
// y grows downwards: this is the largest y the square may have, and JumpTop the smallest.
constexpr float Standing = 450.0f;
constexpr float RightmostX = 750.0f;
// The emitter drifts by (3 - Rand(6)) * level, at most 15 a frame at level
// 5, and may leave 0..600 by one such step.
constexpr int MaxDrift = 15;
constexpr int LongestHold = 180;
// Corridor points and bombs fly the same arc: up from 600, a peak near
// y = -184, down to the ground band (a bomb stops below 500 + 24).
constexpr float HighestFlight = -200.0f;
constexpr float LowestFlight = 600.0f;
// Launched within 0..800 and carried 3 pixels sideways on at most 130 frames.
constexpr float BombLeftmost = -390.0f;
// 130 frames at 3 pixels make 390, hence 0 - 390 on the left and 800 + 390 on the right.
constexpr float BombRightmost = 1190.0f;

// Returns false in every case, so that a check can report and fail in one return statement. A text
// too long for watch->why is cut off, still terminated.
bool Broken(SoakWatch* watch, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(watch->why, sizeof watch->why, format, args);
    va_end(args);
    return false;
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// NaN is within nothing.
bool Within(float v, float low, float high) {
    return v >= low && v <= high;
}

// Exact comparison on purpose: it is used for positions that must not have been touched at all and
// for values set outright, so a tolerance would hide small drifts.
bool Same(Vec2 a, Vec2 b) {
    return a.x == b.x && a.y == b.y;
}

// x & ~1 is nonzero for everything but 0 and 1, negative values included: -1 gives -2.
// AfterTitleFrame later uses these three options as indexes into the tally, so this check has to
// pass first.
bool CheckOptions(SoakWatch* watch) {
    if (options.level < 1 || options.level > 5 || (options.corridorDisplay & ~1) != 0 ||
        (options.autoMode & ~1) != 0) {
        return Broken(watch, "options out of range: level %d, display %d, auto %d", options.level,
                      options.corridorDisplay, options.autoMode);
    }
    return true;
}

bool CheckPlayer(SoakWatch* watch) {
    const Player& p = playState.player;
    if (!Finite(p.pos) || !Finite(p.vel) || !Finite(p.acc)) {
        return Broken(watch, "player not finite: pos (%g, %g) vel (%g, %g) acc (%g, %g)", p.pos.x,
                      p.pos.y, p.vel.x, p.vel.y, p.acc.x, p.acc.y);
    }
    // The limits are inclusive and have no slack, so the game has to clamp the square within the
    // very frame in which it would cross an edge.
    if (!Within(p.pos.x, 0, RightmostX) || !Within(p.pos.y, JumpTop, Standing)) {
        return Broken(watch, "square off its range: pos (%g, %g)", p.pos.x, p.pos.y);
    }
    // Only three downward pulls are accepted, 0, 2 and 5, and none sideways.
    if (p.acc.x != 0 || (p.acc.y != 0 && p.acc.y != 2 && p.acc.y != 5)) {
        return Broken(watch, "player acceleration (%g, %g)", p.acc.x, p.acc.y);
    }
    return true;
}

bool CheckCounters(SoakWatch* watch) {
    const PlayState& s = playState;
    if (s.hp < 0 || s.hp > 5 || s.invulnSeconds < 0 || s.invulnSeconds > 2 ||
        s.subSecondFrames < 0 || s.subSecondFrames > SecondFrames - 1 || s.activeSlots < 1 ||
        s.activeSlots > MaxBombs || (s.shakeOn & ~1) != 0) {
        return Broken(watch,
                      "counter out of range: hp %d, invuln %d, subSecond %d, activeSlots %d, "
                      "shakeOn %d",
                      s.hp, s.invulnSeconds, s.subSecondFrames, s.activeSlots, s.shakeOn);
    }
    return true;
}

bool CheckShake(SoakWatch* watch, int screen) {
    const Vec2 o = playState.shakeOffset;
    // An infinite value equals its own floor and would pass as whole, so Finite is tested as well.
    const bool whole = std::floor(o.x) == o.x && std::floor(o.y) == o.y;
    if (!Finite(o) || !whole || !Within(o.x, -5, 5) || !Within(o.y, -5, 5)) {
        return Broken(watch, "shake offset (%g, %g)", o.x, o.y);
    }
    // The screen is the one after the step, so the frame that ends a game must already have put
    // the offset back to zero.
    if (screen != Play && (o.x != 0 || o.y != 0)) {
        return Broken(watch, "shake offset (%g, %g) outside play", o.x, o.y);
    }
    return true;
}

bool CheckCorridor(SoakWatch* watch) {
    const CorridorEmitter& e = playState.emitter;
    if (e.x < -MaxDrift || e.x > 600 + MaxDrift || e.drift < -MaxDrift || e.drift > MaxDrift ||
        e.holdFrames < 0 || e.holdFrames > LongestHold) {
        return Broken(watch, "emitter x %d, drift %d, hold %d", e.x, e.drift, e.holdFrames);
    }
    int active = 0;
    for (int k = 0; k < CorridorPointCount; ++k) {
        const CorridorPoint& c = playState.corridor[k];
        // Inactive points are held to these rules too; only their place on the arc is left
        // unchecked, as it means nothing until they fly.
        if ((c.active & ~1) != 0 || !Finite(c.pos) || !Finite(c.vel) || !Finite(c.acc) ||
            c.vel.x != 0 || c.acc.x != 0) {
            return Broken(watch, "corridor point %d: active %d pos (%g, %g) vel (%g, %g)", k,
                          c.active, c.pos.x, c.pos.y, c.vel.x, c.vel.y);
        }
        if (c.active == 1) {
            ++active;
            if (!Within(c.pos.x, -MaxDrift, 600 + MaxDrift) ||
                !Within(c.pos.y, HighestFlight, LowestFlight)) {
                return Broken(watch, "corridor point %d off its arc: (%g, %g)", k, c.pos.x,
                              c.pos.y);
            }
        }
    }
    if (active > CorridorPointCount) {
        return Broken(watch, "%d corridor points active", active);
    }
    return true;
}

bool CheckBombs(SoakWatch* watch) {
    for (int j = 0; j < MaxBombs; ++j) {
        const Bomb& b = playState.bombs[j];
        if (b.phase < BombIdle || b.phase > BombRising || b.timer < 0 || b.timer > 50) {
            return Broken(watch, "bomb %d: phase %d timer %d", j, b.phase, b.timer);
        }
        // Fragments are tested in every phase, even while idle, so a stray NaN is reported before
        // an explosion makes use of it.
        bool finite = Finite(b.pos) && Finite(b.vel) && Finite(b.acc);
        for (const Vec2& f : b.frag) {
            finite = finite && Finite(f);
        }
        // Sideways speed is exactly 0, 3 or -3, which is what the limits BombLeftmost and
        // BombRightmost are worked out from.
        if (!finite || (b.vel.x != 0 && b.vel.x != 3 && b.vel.x != -3)) {
            return Broken(watch, "bomb %d: pos (%g, %g) vel (%g, %g) acc (%g, %g)", j, b.pos.x,
                          b.pos.y, b.vel.x, b.vel.y, b.acc.x, b.acc.y);
        }
        if (b.phase != BombIdle && (!Within(b.pos.x, BombLeftmost, BombRightmost) ||
                                    !Within(b.pos.y, HighestFlight, LowestFlight))) {
            return Broken(watch, "bomb %d (phase %d) off its arc: (%g, %g)", j, b.phase, b.pos.x,
                          b.pos.y);
        }
        if (b.phase == BombExploding) {
            for (const Vec2& f : b.frag) {
                // Unit directions between 0.2 pi and 0.8 pi: always upwards.
                if (std::fabs(f.x * f.x + f.y * f.y - 1) > 1e-5f || f.y <= 0) {
                    return Broken(watch, "bomb %d fragment direction (%g, %g)", j, f.x, f.y);
                }
            }
        }
    }
    return true;
}

// How many seconds the clock has lost after playFrames frames of play. With startSubSecond 10 the
// first goes on frame 11 and the next on frame 72, 61 frames later; frame 10 still gives 0.
int DecrementsAfter(int playFrames, int startSubSecond) {
    // The first second lasts only until the leftover counter runs out.
    const int first = startSubSecond + 1;
    return playFrames < first ? 0 : 1 + (playFrames - first) / SecondFrames;
}

// Judges a frame that began on the title. It either stays there and leaves clock and square alone,
// or starts a game, which needs confirm and a full reset. autoMode must follow the key in both
// cases, including the frame of the press.
bool AfterTitleFrame(SoakWatch* watch, uint32_t pad, int now) {
    const PlayState& s = playState;
    if (now != Title && now != Play) {
        return Broken(watch, "the title led to screen %d", now);
    }
    if (options.autoMode != ((pad & BitAuto) != 0 ? 1 : 0)) {
        return Broken(watch, "autoMode %d with the AUTO key %s", options.autoMode,
                      (pad & BitAuto) != 0 ? "held" : "up");
    }
    if (now == Title) {
        if (s.timeLeft != watch->titleTimeLeft || !Same(s.player.pos, watch->restPos)) {
            return Broken(watch, "the title changed timeLeft to %d or moved the square",
                          s.timeLeft);
        }
        return true;
    }
    if ((pad & BitConfirm) == 0) {
        return Broken(watch, "a game started without the confirm key");
    }
    bool quiet = true;
    for (const Bomb& b : s.bombs) {
        quiet = quiet && b.phase == BombIdle;
    }
    for (const CorridorPoint& c : s.corridor) {
        quiet = quiet && c.active == 0;
    }
    if (s.hp != 5 || s.timeLeft != GameSeconds || s.invulnSeconds != 0 || s.shakeOn != 0 ||
        s.activeSlots != 1 || !Same(s.player.pos, {375, 450}) || !Same(s.player.vel, {0, 0}) ||
        !Same(s.player.acc, {0, 0}) || !quiet) {
        return Broken(watch, "a new game does not start from its reset values");
    }
    watch->playFrames = 0;
    // The leftover counter is not among the reset values checked above; it is taken as found, and
    // the whole timetable of the game is worked out from it.
    watch->startSubSecond = s.subSecondFrames;
    watch->lastHp = s.hp;
    watch->lastInvuln = s.invulnSeconds;
    ++watch->tally.gamesAtLevel[options.level];
    ++watch->tally.gamesWithAuto[options.autoMode];
    ++watch->tally.gamesWithDisplay[options.corridorDisplay];
    return true;
}

bool AfterPlayFrame(SoakWatch* watch, int now) {
    const PlayState& s = playState;
    const int frame = ++watch->playFrames;
    // The frame on which the sixtieth second goes: 59 full seconds make 3599 frames, so a counter
    // of 0 at the start gives frame 3600 and one of 60 gives 3660.
    const int clearFrame = watch->startSubSecond + 1 + (GameSeconds - 1) * SecondFrames;
    const int clockLeft = GameSeconds - DecrementsAfter(frame, watch->startSubSecond);
    if (now != Play && now != GameOver && now != GameClear) {
        return Broken(watch, "play led to screen %d", now);
    }
    // Catches a game that fails to end: the first frame past clearFrame is already an error,
    // whatever the clock shows.
    if (frame > clearFrame) {
        return Broken(watch, "play frame %d of a game whose clock ran out on frame %d", frame,
                      clearFrame);
    }
    if (s.hp > watch->lastHp || s.hp < watch->lastHp - 1) {
        return Broken(watch, "hp went from %d to %d in one frame", watch->lastHp, s.hp);
    }
    if (s.hp < watch->lastHp) {
        ++watch->tally.hits;
        // lastInvuln is the value after the previous frame. A hit is allowed only if protection
        // had run out by then, and it must switch protection on again within the same frame.
        if (watch->lastInvuln != 0 || s.invulnSeconds < 1) {
            return Broken(watch, "a hit with invulnSeconds %d before and %d after",
                          watch->lastInvuln, s.invulnSeconds);
        }
    }
    // Stored only after the comparisons above, which need the values of the previous frame.
    watch->lastHp = s.hp;
    watch->lastInvuln = s.invulnSeconds;
    if (now == Play) {
        if (s.hp == 0 || s.timeLeft != clockLeft) {
            return Broken(watch, "play goes on with hp %d and timeLeft %d (clock says %d)", s.hp,
                          s.timeLeft, clockLeft);
        }
        if (s.activeSlots != ExpectedSlots(options.level, s.timeLeft)) {
            return Broken(watch, "activeSlots %d at level %d with %d seconds left", s.activeSlots,
                          options.level, s.timeLeft);
        }
        return true;
    }
    const bool lost = now == GameOver;
    // A loss needs hp 0 and may come on any frame up to and including clearFrame. A win needs hp
    // left and must fall exactly on clearFrame, so a last hit on that frame makes it a loss.
    if (lost ? s.hp != 0 : (s.hp == 0 || frame != clearFrame)) {
        return Broken(watch, "%s on play frame %d with hp %d (clock runs out on frame %d)",
                      lost ? "game over" : "game clear", frame, s.hp, clearFrame);
    }
    // By now timeLeft holds the countdown of the result screen, so the slots are compared with the
    // model's clock instead: the seconds left at a loss, 0 at a win.
    if (s.timeLeft != ResultFrames ||
        s.activeSlots != ExpectedSlots(options.level, lost ? clockLeft : 0)) {
        return Broken(watch, "game ended with timeLeft %d and activeSlots %d", s.timeLeft,
                      s.activeSlots);
    }
    ++(lost ? watch->tally.lost : watch->tally.won);
    watch->resultFrames = 0;
    watch->restPos = s.player.pos;
    return true;
}

// Judges a frame that began on a result screen. The countdown falls by one each frame with no
// floor, so on result frame 130 timeLeft must be -10. Leaving needs the confirm key, but may
// happen on any frame.
bool AfterResultFrame(SoakWatch* watch, uint32_t pad, int before, int now) {
    const PlayState& s = playState;
    if (now != before && now != Title) {
        return Broken(watch, "result screen %d led to screen %d", before, now);
    }
    const int frame = ++watch->resultFrames;
    if (s.timeLeft != ResultFrames - frame) {
        return Broken(watch, "timeLeft %d on result frame %d", s.timeLeft, frame);
    }
    if (!Same(s.player.pos, watch->restPos) || (before == GameOver) != (s.hp == 0)) {
        return Broken(watch, "the result screen moved the square or changed hp to %d", s.hp);
    }
    if (now == Title) {
        if ((pad & BitConfirm) == 0) {
            return Broken(watch, "left the result screen without the confirm key");
        }
        // The title must keep this value until the next game starts; AfterTitleFrame compares
        // against it.
        watch->titleTimeLeft = s.timeLeft;
    }
    return true;
}

}  // namespace

// Multiplies before it divides, and the division drops the half: level 3 with 60 seconds left
// gives 5 * 3 / 2 = 7. Level 5 has its own rule: 600 slots at 60 seconds, 990 at 21, and MaxBombs
// from 20 down.
int ExpectedSlots(int level, int timeLeft) {
    if (level < 5) {
        return (65 - timeLeft) * level / 2;
    }
    return timeLeft > 20 ? (120 - timeLeft) * level * 2 : MaxBombs;
}

void StartSoakWatch(SoakWatch* watch) {
    *watch = {};
    // The title may be left alone for many frames before the first game, so its clock and square
    // are recorded here; later they come from the result screens.
    watch->screen = currentScreen;
    watch->titleTimeLeft = playState.timeLeft;
    watch->restPos = playState.player.pos;
}

bool CheckSoakFrame(SoakWatch* watch, uint32_t pad) {
    const int before = watch->screen;
    const int now = currentScreen;
    // Must come before the tally line, which uses the screen as an index.
    if (now < Title || now > GameClear) {
        return Broken(watch, "currentScreen %d", now);
    }
    ++watch->tally.framesOn[now];
    // The range checks run before the rules per screen, which rely on them for indexes and for
    // finite numbers.
    if (!CheckOptions(watch) || !CheckPlayer(watch) || !CheckCounters(watch) ||
        !CheckShake(watch, now) || !CheckCorridor(watch) || !CheckBombs(watch)) {
        return false;
    }
    watch->screen = now;
    // Chosen by the screen before the step, because that is the one whose logic ran in this frame;
    // now only says where it led.
    if (before == Title) {
        return AfterTitleFrame(watch, pad, now);
    }
    if (before == Play) {
        return AfterPlayFrame(watch, now);
    }
    return AfterResultFrame(watch, pad, before, now);
}
