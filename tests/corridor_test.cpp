/*
 * Checks the corridor from its source to its effect: EmitterStep moves x, CorridorPass launches a
 * point there and moves the ones in flight, and DrawCorridor joins neighbouring active points into
 * a band. The points live in a ring of 131 entries in the shared playState, and a frame launches
 * at most one. Calls follow the frame's order, emitter first, because a launch takes the x the
 * emitter has just reached. The later tests cover the emitter's random choices, the pull on the
 * player in auto mode, and that hiding the corridor changes nothing but its triangles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bomb_fixture.h"

namespace {

// active is 1 or 0, so the sum is the number of points in flight.
int CountActive() {
    int n = 0;
    for (const CorridorPoint& p : playState.corridor) {
        n += p.active;
    }
    return n;
}

TEST_F(PlayPassTest, CorridorPointRisesPeaksAndLandsOnItsHundredThirtyFirstFrame) {
    playState.emitter.x = 250;
    // The reference stays on the first point throughout: later launches take other entries while
    // this one is busy.
    const CorridorPoint& p = playState.corridor[0];
    CorridorPass();
    EXPECT_EQ(p.active, 1);
    EXPECT_EQ(p.pos.x, 250.0f);
    EXPECT_EQ(p.pos.y, 600.0f);  // no move on the launch frame
    EXPECT_EQ(p.vel.y, -15.0f);

    // 34 moves of 15 lead from 600 to 90. The height before a move decides on gravity, so the move
    // from 105 to 90 is still free of it and acc.y stays 0.
    for (int n = 1; n <= 34; ++n) {
        CorridorPass();
    }
    // 15 a frame without gravity while at or below y = 100.
    EXPECT_EQ(p.pos.y, 90.0f);
    EXPECT_EQ(p.acc.y, 0.0f);

    float highest = p.pos.y;
    for (int n = 35; n <= 130; ++n) {
        CorridorPass();
        ASSERT_EQ(p.active, 1) << n;
        highest = std::min(highest, p.pos.y);
    }
    // 90 - 15 * 37 + 0.4 * 37 * 38 / 2 = -183.8; 90 - 15 * 96 + 0.4 * 96 * 97 / 2 = 512.4.
    EXPECT_NEAR(highest, -183.8f, 1e-2);
    EXPECT_NEAR(p.pos.y, 512.4f, 1e-2);
    // Of the 130 moves 96 had gravity: -15 + 0.4 * 96 = 23.4.
    EXPECT_NEAR(p.vel.y, 23.4f, 1e-3);
    EXPECT_EQ(p.acc.y, 0.4f);

    // This pass finds the point past the landing height and frees it without moving it. The x
    // never changed, as a point flies straight up and down.
    CorridorPass();
    EXPECT_EQ(p.active, 0);
    EXPECT_EQ(p.pos.x, 250.0f);
}

TEST_F(PlayPassTest, ChainLaunchesNothingOnFrame132AndBreaksThere) {
    options.corridorDisplay = 1;
    auto frame = [] {
        EmitterStep();
        CorridorPass();
        DrawCorridor(false);
        DrawCorridor(true);
    };
    for (int f = 1; f <= 131; ++f) {
        frame();
        ASSERT_EQ(CountActive(), f);
        // A height of exactly 600 marks the entry launched in this frame, since a point first
        // moves one frame later.
        ASSERT_EQ(playState.corridor[f - 1].pos.y, 600.0f);
    }
    frame();  // 132: the first point lands and every entry was taken
    EXPECT_EQ(CountActive(), 130);
    EXPECT_EQ(playState.corridor[0].active, 0);
    // No entry at 600 means no launch: the entry freed in this frame cannot be taken until the
    // next one.
    for (const CorridorPoint& p : playState.corridor) {
        EXPECT_NE(p.pos.y, 600.0f);
    }

    TakeLog();
    frame();  // 133: entry 0 reused, entry 1 lands
    EXPECT_EQ(playState.corridor[0].active, 1);
    EXPECT_EQ(playState.corridor[0].pos.y, 600.0f);
    EXPECT_EQ(playState.corridor[1].active, 0);
    // Entries 2..130 have moved 130..2 times: those with 71 moves or fewer
    // (61..130) still rise, 2..60 fall. Segments start at 61..130 (rising,
    // 130 -> 0 included) and 2..60 (falling); none from 0 or 1 across the gap.
    const std::vector<std::string> log = TakeLog();
    // Each segment is two triangles. After 71 moves the speed is -15 + 0.4 * 37 = -0.2, still
    // rising, and after 72 it is 0.2, which is why the colours split between entries 60 and 61.
    EXPECT_EQ(CountPrefix(log, "triangle"), 2 * (70 + 59));
    EXPECT_EQ(
        static_cast<int>(std::count_if(log.begin(), log.end(),
                                       [](const std::string& l) { return l.ends_with("ffffbc"); })),
        2 * 70);

    // Each entry is busy for 132 frames (launch, 131 moves, freed), so 131
    // entries launch 131 points in every 132 frames: one per frame up to 263,
    // where nothing lands and the chain is full for a frame, and none on 264.
    for (int f = 134; f <= 262; ++f) {
        frame();
        ASSERT_EQ(CountActive(), 130) << f;
        // Frame 134 launches entry 1 and frees entry 2; frame 262 launches 129 and frees 130. One
        // in and one out keeps the count at 130.
        ASSERT_EQ(playState.corridor[(f - 133) % 131].pos.y, 600.0f) << f;
        ASSERT_EQ(playState.corridor[(f - 132) % 131].active, 0) << f;
    }
    // Frame 263 launches entry 130, while entry 0, relaunched on 133, does not land until 264.
    frame();
    EXPECT_EQ(CountActive(), 131);
    EXPECT_EQ(playState.corridor[130].pos.y, 600.0f);
    frame();
    EXPECT_EQ(CountActive(), 130);
    EXPECT_EQ(playState.corridor[0].active, 0);
    for (const CorridorPoint& p : playState.corridor) {
        EXPECT_NE(p.pos.y, 600.0f);
    }
}

TEST_F(PlayPassTest, SegmentsJoinActiveNeighboursByTheFirstPointsDirection) {
    auto place = [](int k, Vec2 pos, float vy) {
        CorridorPoint& p = playState.corridor[k];
        p.active = 1;
        p.pos = pos;
        p.vel.y = vy;
    };
    // Entry 130 is followed by entry 0, so this pair checks the wrap of the ring. It is drawn last
    // because segments go in index order.
    place(130, {-10.5f, -20.7f}, -5);
    place(0, {110.5f, 40.9f}, -1);
    place(1, {120, 30}, 0);  // at its peak: neither direction
    place(2, {130, 30}, 3);  // next entry free
    options.corridorDisplay = 1;

    DrawCorridor(false);
    // Coordinates are truncated towards zero, and only after the band's width of 200 is added:
    // -10.5 + 200 = 189.5 gives 189, where adding to the truncated -10 would give 190.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "triangle 110 40 310 40 120 30 ffffbc",
                             "triangle 310 40 120 30 320 30 ffffbc",
                             "triangle -10 -20 189 -20 110 40 ffffbc",
                             "triangle 189 -20 110 40 310 40 ffffbc",
                         }));
    DrawCorridor(true);
    EXPECT_TRUE(TakeLog().empty());

    // Entry 2 now has an active neighbour and falls, so its segment appears. Entry 3 falls as well
    // but has no active successor.
    place(3, {140, 40.5f}, 4);
    DrawCorridor(true);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "triangle 130 30 330 30 140 40 ffff00",
                             "triangle 330 30 140 40 340 40 ffff00",
                         }));

    options.corridorDisplay = 0;
    DrawCorridor(false);
    DrawCorridor(true);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(PlayPassTest, EmitterOverrunsTheEdgeForOneFrameThenClampsAndRedraws) {
    // The fields are x, drift and holdFrames.
    playState.emitter = {600, 3, 5};
    uint64_t before = RandDrawCount();
    EmitterStep();
    CorridorPass();
    EXPECT_EQ(playState.emitter.x, 603);
    EXPECT_EQ(playState.emitter.holdFrames, 4);
    EXPECT_EQ(playState.corridor[0].pos.x, 603.0f);
    EXPECT_EQ(RandDrawCount(), before);

    int hold = 0;
    int drift = 0;
    FindSeed([&] {
        hold = Rand(150) + 30;
        drift = 3 - Rand(6);
        // A negative drift rules out zero, which would cost one more draw. The comparison with the
        // plain 3 - Rand(6) holds at level 1, where the drift is not scaled up.
        return drift < 0;
    });
    EmitterStep();
    CorridorPass();
    // Exactly 600 although the new drift is negative: the frame that clamps and redraws does not
    // move.
    EXPECT_EQ(playState.emitter.x, 600);
    EXPECT_EQ(playState.emitter.holdFrames, hold);
    EXPECT_EQ(playState.emitter.drift, drift);
    EXPECT_EQ(playState.corridor[1].pos.x, 600.0f);

    // Below zero counts as outside too.
    playState.emitter = {2, -3, 5};
    EmitterStep();
    EXPECT_EQ(playState.emitter.x, -1);
    EmitterStep();
    EXPECT_EQ(playState.emitter.x, 0);

    // A hold that runs out: the redraw frame does not move.
    playState.emitter = {300, 2, 1};
    EmitterStep();
    EXPECT_EQ(playState.emitter.x, 302);
    EmitterStep();
    EXPECT_EQ(playState.emitter.x, 302);
    EXPECT_GE(playState.emitter.holdFrames, 30);
    EXPECT_LE(playState.emitter.holdFrames, 180);
}

TEST_F(PlayPassTest, ZeroDriftIsRedrawnInStepsOfTwiceHalfTheLevel) {
    struct Case {
        int level;
        int firstDraw;
        int secondDraw;
        int drift;
        unsigned draws;
    };
    // The first draw gives (3 - draw) * level, so level 5 with 0 gives 15. A first draw of 3 means
    // zero and is followed by a second, scaled by 2 * (level / 2) in whole numbers: level 3 with 6
    // gives -3 * 2 = -6, and level 1 gives 0 whatever is drawn. A secondDraw of -1 stands for no
    // second draw.
    const Case cases[] = {
        {1, 3, 0, 0, 3},   {2, 3, 0, 6, 3},   {3, 3, 6, -6, 3},  {4, 3, 0, 12, 3},
        {5, 3, 6, -12, 3}, {5, 0, -1, 15, 2}, {1, 6, -1, -3, 2},
    };
    for (const Case& c : cases) {
        options.level = c.level;
        playState.emitter = {300, 0, 0};
        FindSeed([&] {
            Rand(150);
            if (Rand(6) != c.firstDraw) {
                return false;
            }
            return c.secondDraw < 0 || Rand(6) == c.secondDraw;
        });
        const uint64_t before = RandDrawCount();
        EmitterStep();
        EXPECT_EQ(playState.emitter.drift, c.drift) << "level " << c.level;
        EXPECT_EQ(RandDrawCount() - before, c.draws) << "level " << c.level;
    }
}

TEST_F(PlayPassTest, LevelOneEmitterCanStandForItsWholeHold) {
    int hold = 0;
    FindSeed([&] {
        hold = Rand(150) + 30;
        return Rand(6) == 3;
    });
    // A hold of 0 forces a new choice at once, and the old drift of 5 is dropped without a move.
    // At level 1 the second draw is multiplied by 0, so the seed search need not look at it.
    playState.emitter = {123, 5, 0};
    EmitterStep();
    EXPECT_EQ(playState.emitter.drift, 0);
    ASSERT_EQ(playState.emitter.holdFrames, hold);
    const uint64_t before = RandDrawCount();
    for (int f = 0; f < hold; ++f) {
        EmitterStep();
        ASSERT_EQ(playState.emitter.x, 123);
    }
    EXPECT_EQ(RandDrawCount(), before);
    EmitterStep();  // hold used up: a new one is chosen
    EXPECT_GT(RandDrawCount(), before);
}

TEST_F(PlayPassTest, AutoModePullsThePlayerIntoALandingBand) {
    struct Case {
        int autoMode;
        float playerX;
        float pointX;
        float pointY;
        float vy;
        float expected;
    };
    // The player, 50 wide, is kept inside the 200 wide band, so x is held between pointX and
    // pointX + 150: 0 becomes 300, and 400 becomes 250 for a band at 100. Nothing is pulled by a
    // point at 500 or by one still rising, and 700 fits a band that ends its range at 700.5.
    const Case cases[] = {
        {1, 0, 300, 505, 6, 300},      {1, 400, 100, 505, 6, 250}, {1, 200, 100, 505, 6, 200},
        {0, 0, 300, 505, 6, 0},        {1, 0, 300, 500, 6, 0},     {1, 0, 300, 600, -15, 0},
        {1, 700, 550.5f, 505, 6, 700},
    };
    for (const Case& c : cases) {
        options.autoMode = c.autoMode;
        playState.player.pos = {c.playerX, 450};
        // Clears the points launched by the passes of earlier cases, so entry 0 is the only one
        // that can land.
        for (CorridorPoint& p : playState.corridor) {
            p = {};
        }
        CorridorPoint& p = playState.corridor[0];
        p = {1, {c.pointX, c.pointY}, {0, c.vy}, {0, 0.4f}};
        CorridorPass();
        EXPECT_EQ(playState.player.pos.x, c.expected) << c.pointX << " " << c.playerX;
        EXPECT_EQ(playState.player.pos.y, 450.0f);
    }
}

struct WorldSnapshot {
    PlayState state;
    uint64_t draws;
    int circles;
    int triangles;
};

TEST_F(PlayPassTest, DisplayOffDrawsNoCorridorButPlaysTheSame) {
    auto run = [&](int display, WorldSnapshot& out) {
        // Both runs start from the same seed and state, so any difference must come from the
        // display setting.
        ResetWorld(77);
        options = {3, display, 1};
        playState.emitter = {0, 0, 0};
        playState.player.pos = {700, 450};
        playState.activeSlots = DensitySlots(3, 30);
        TakeLog();
        const uint64_t before = RandDrawCount();
        // 400 frames are well past 132, when the first point lands, so the pull on the player has
        // time to act.
        for (int f = 0; f < 400; ++f) {
            StepWorld();
        }
        const std::vector<std::string> log = TakeLog();
        out = {playState, RandDrawCount() - before, CountPrefix(log, "circle"),
               CountPrefix(log, "triangle")};
    };
    auto on = std::make_unique<WorldSnapshot>();
    auto off = std::make_unique<WorldSnapshot>();
    run(1, *on);
    run(0, *off);

    EXPECT_GT(on->triangles, 0);
    EXPECT_EQ(off->triangles, 0);
    // Without circles in the log the comparison of the two counts would prove nothing.
    EXPECT_GT(off->circles, 0);
    EXPECT_EQ(off->circles, on->circles);
    EXPECT_EQ(off->draws, on->draws);
    EXPECT_EQ(off->state.emitter.x, on->state.emitter.x);
    EXPECT_EQ(off->state.player.pos.x, on->state.player.pos.x);
    EXPECT_NE(on->state.player.pos.x, 700.0f);  // the guidance did move it
    EXPECT_EQ(off->state.hp, on->state.hp);
    // Exact comparison of floats is right here, since both runs must carry out the same
    // arithmetic.
    for (int k = 0; k < CorridorPointCount; ++k) {
        EXPECT_EQ(off->state.corridor[k].active, on->state.corridor[k].active);
        EXPECT_EQ(off->state.corridor[k].pos.x, on->state.corridor[k].pos.x);
        EXPECT_EQ(off->state.corridor[k].pos.y, on->state.corridor[k].pos.y);
    }
    for (int j = 0; j < MaxBombs; ++j) {
        EXPECT_EQ(off->state.bombs[j].phase, on->state.bombs[j].phase);
        EXPECT_EQ(off->state.bombs[j].pos.x, on->state.bombs[j].pos.x);
        EXPECT_EQ(off->state.bombs[j].pos.y, on->state.bombs[j].pos.y);
    }
}

}  // namespace
