/*
 * Pins the numbers of the bomb rules: slot counts per level, truncated distances, and the life of
 * a bomb from launch to the last fragment. The tests put bombs into the shared playState, run
 * LaunchAndRiseBombs (pass A) and FallAndExplodeBombs (pass B), then compare the state, the count
 * of random draws and the logged circles and sounds. Where chance decides, FindSeed looks for a
 * seed by repeating the pass's own draws in the same order, so a draw added to a pass or moved
 * within it must be mirrored in these lambdas.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "bomb_fixture.h"
#include "play/bomb_distance.h"

namespace {

TEST(DensitySlots, FollowsTheScheduleTable) {
    const int times[] = {60, 40, 21, 20, 0};
    // Rows follow times[], columns are levels 1 to 5, hence the level - 1 in the lookup. Seconds
    // 21 and 20 are neighbours on purpose: level 4 goes from 88 to 90 between them, so a step
    // taken one second early or late shows up.
    const int table[5][5] = {
        {2, 5, 7, 10, 600},     {12, 25, 37, 50, 800},   {22, 44, 66, 88, 990},
        {22, 45, 67, 90, 1000}, {32, 65, 97, 130, 1000},
    };
    for (int row = 0; row < 5; ++row) {
        for (int level = 1; level <= 5; ++level) {
            EXPECT_EQ(DensitySlots(level, times[row]), table[row][level - 1])
                << "level " << level << " T " << times[row];
        }
    }
}

TEST(BombDistance, TruncatesAfterTheRoot) {
    struct Case {
        float dx, dy;
        int distance;
    };
    // The root is cut, not rounded: 179.9 gives 179. The triples 108-144-180 and 57-76-95 land
    // exactly on the two limits used by the launch and blast rules.
    const Case cases[] = {
        {0, 180, 180}, {108, 144, 180}, {0, 179.9f, 179}, {57, 76, 95}, {-3, 4, 5}, {0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TruncatedDistance(c.dx, c.dy), c.distance) << c.dx << "," << c.dy;
    }
    // Both limits compare the truncated distance. 480 and 120 lie exactly 180 from 300 and pass,
    // while 479.9 is 179.9 away, becomes 179 and fails. For the blast 95 is already out of reach,
    // and 94.9 becomes 94 and reaches.
    EXPECT_TRUE(LaunchClearsCorridor(600, 480, 300));
    EXPECT_TRUE(LaunchClearsCorridor(600, 120, 300));
    EXPECT_FALSE(LaunchClearsCorridor(600, 479.9f, 300));
    EXPECT_FALSE(BlastReaches(495, 300, 400, 300));
    EXPECT_TRUE(BlastReaches(494.9f, 300, 400, 300));
}

// An idle slot 0 that launches on the first pass A: Rand(2) for the lane,
// Rand(30) = 0 for the launch, Rand(400) for the start.
struct Launch {
    // Rand(n) can return n itself, so Rand(2) - 1 gives a lane of -1, 0 or 1, the sign of the
    // sideways speed.
    int lane;
    int spread;
};

// The generator is left at the start of the found sequence, so the next draws must be those of
// slot 0's launch. Any draw made in between would shift them and the returned lane and spread
// would no longer fit.
Launch FindLaunchSeed() {
    Launch launch = {};
    FindSeed([&] {
        launch.lane = Rand(2) - 1;
        if (Rand(30) != 0) {
            return false;
        }
        launch.spread = Rand(400);
        return true;
    });
    // The lambda overwrites the struct on each try, and the search stops at the first success, so
    // these are the values of the seed that was kept.
    return launch;
}

// Lane -1 starts at 400 to 800 and flies left, lane 1 starts at 0 to 400 and flies right, lane 0
// starts at 200 to 600.
float StartX(const Launch& l) {
    return static_cast<float>((1 - l.lane) * 200 + l.spread);
}
// The start shifted by 400 in the lane's direction. With lane -1 and spread 100 the bomb starts at
// 500 and aims at 100.
int Aim(const Launch& l) {
    return l.lane * 400 + (1 - l.lane) * 200 + l.spread;
}

TEST_F(PlayPassTest, LaunchIsCancelledOnlyWhenItsAimIsUnder180FromTheBand) {
    struct Case {
        int offset;  // aim minus band centre
        BombPhase phase;
    };
    const Case cases[] = {
        {180, BombRising}, {-180, BombRising}, {179, BombIdle},
        {-179, BombIdle},  {400, BombRising},  {0, BombIdle},
    };
    for (const Case& c : cases) {
        // Only an idle slot tries to launch, and the previous case may have left this one rising.
        playState.bombs[0].phase = BombIdle;
        const Launch launch = FindLaunchSeed();
        // The band centre is 100 right of the emitter, so this puts it at the aim minus the
        // offset. For an aim of 500 and an offset of 180 the emitter stands at 220 and the centre
        // at 320.
        playState.emitter.x = Aim(launch) - c.offset - 100;
        const uint64_t before = RandDrawCount();
        LaunchAndRiseBombs();
        const Bomb& b = playState.bombs[0];
        EXPECT_EQ(b.phase, c.phase) << "offset " << c.offset;
        // A cancelled launch uses up the same three draws as a successful one, so the exclusion
        // never shifts the random sequence for later slots.
        EXPECT_EQ(RandDrawCount() - before, 3u);
        // Written before the exclusion, so kept by a cancelled launch too.
        EXPECT_EQ(b.pos.x, StartX(launch));
        EXPECT_EQ(b.pos.y, 600.0f);
        EXPECT_EQ(b.vel.x, launch.lane * 3.0f);
        EXPECT_EQ(b.vel.y, -15.0f);
        EXPECT_EQ(b.acc.y, 0.0f);
    }
    // The launch visit neither moves nor draws the new bomb.
    EXPECT_EQ(CountPrefix(TakeLog(), "circle"), 0);
}

TEST_F(PlayPassTest, EachVisitDrawsTheNumbersItsPhaseNeeds) {
    playState.activeSlots = 4;
    StageBomb(0, BombRising, {300, 300}, {0, -15});
    StageBomb(1, BombFalling, {300, 450}, {0, 5});  // too low to burst in the air
    StageBomb(2, BombFalling, {300, 520}, {0, 5});  // detonates: three fragment angles
    StageBomb(3, BombExploding, {300, 300}, {0, 0}).timer = 20;
    StageBomb(4, BombFalling, {300, 100}, {0, 5});  // beyond the slots in use
    uint64_t before = RandDrawCount();
    LaunchAndRiseBombs();
    // One draw for each of the four slots in use, whatever its phase; none of them is idle, so no
    // launch draws are added.
    EXPECT_EQ(RandDrawCount() - before, 4u);
    before = RandDrawCount();
    FallAndExplodeBombs();
    // Slot by slot: the rising bomb 1; the falling one 2, as the burst number is drawn even where
    // it is too low to burst; the detonating one its first draw plus three angles, with no burst
    // draw at y = 520; the exploding one 1.
    EXPECT_EQ(RandDrawCount() - before, 1u + 2u + 4u + 1u);
    EXPECT_EQ(playState.bombs[4].pos.y, 100.0f);
    EXPECT_EQ(playState.bombs[4].phase, BombFalling);
}

TEST_F(PlayPassTest, FirstRisingFrameIsOliveThenLightBlue) {
    // The first move reaches y = 585, where the radii 15 * 30 / 670 + 5 and 15 * 25 / 670 + 5 both
    // truncate to 5. The white disc comes first, so the coloured one covers it.
    StageBomb(0, BombRising, {300, 600}, {3, -15});
    LaunchAndRiseBombs();
    // m = 670: blue 670 * 255 / 1320 + 127 = 256, which the colour takes as 0.
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"circle 303 585 5 ffffff", "circle 303 585 5 979700"}));
    LaunchAndRiseBombs();
    // m = 655; radii (600 - 570) * 30 / 670 + 5 and * 25 / 670 + 5 both truncate to 6.
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"circle 306 570 6 ffffff", "circle 306 570 6 9595fd"}));
}

TEST_F(PlayPassTest, BombFlightEndsWithTheCorridorPointLaunchedWithIt) {
    const Launch launch = FindLaunchSeed();
    // An emitter far enough from the aim for the launch to go ahead.
    playState.emitter.x = Aim(launch) >= 280 ? 0 : 600;
    const Bomb& b = playState.bombs[0];
    const CorridorPoint& point = playState.corridor[0];
    const uint64_t before = RandDrawCount();

    // The emitter and corridor steps draw nothing here, so the first three draws still belong to
    // the bomb's launch as the seed search assumed.
    StepWorld();  // frame 0: launch of both
    ASSERT_EQ(b.phase, BombRising);
    ASSERT_EQ(point.active, 1);
    EXPECT_EQ(b.pos.y, 600.0f);

    // y grows downwards, so the highest point is the smallest y and the search starts from a value
    // well below the screen's top.
    float highest = 1000;
    int frame = 1;
    for (; frame <= 43; ++frame) {
        StepWorld();
        ASSERT_EQ(b.phase, BombRising) << frame;
    }
    // Rises 15 a frame to y = 90, then slows by 0.4: 90 - 15 * 9 + 0.4 * 45 = -27.
    EXPECT_NEAR(b.pos.y, -27.0f, 1e-3);
    EXPECT_NEAR(b.vel.y, -11.4f, 1e-4);

    // Turns in pass A and already falls in pass B of the same frame.
    StepWorld();
    // The loop above ended with frame at 44, the number of the step just made; this moves on to 45
    // for the next loop.
    ++frame;
    EXPECT_EQ(b.phase, BombFalling);
    EXPECT_NEAR(b.pos.y, -38.0f, 1e-3);
    EXPECT_NEAR(b.vel.y, -11.0f, 1e-4);

    for (; frame <= 130; ++frame) {
        StepWorld();
        ASSERT_EQ(b.phase, BombFalling) << frame;
        ASSERT_EQ(point.active, 1) << frame;
        highest = std::min(highest, b.pos.y);
    }
    EXPECT_NEAR(highest, -183.8f, 1e-2);
    EXPECT_NEAR(b.pos.y, 512.4f, 1e-2);

    // The bomb is found at 512.4, past the 500 where it must detonate, so it goes off without
    // moving again. The corridor point lands in this same frame, which keeps band and bombs in
    // step.
    StepWorld();  // frame 131
    EXPECT_EQ(b.phase, BombExploding);
    EXPECT_EQ(b.timer, 50);
    EXPECT_NEAR(b.pos.y, 512.4f, 1e-2);
    EXPECT_EQ(point.active, 0);
    // 130 moving frames at the lane's 3 pixels a frame.
    EXPECT_EQ(b.pos.x, StartX(launch) + launch.lane * 390.0f);
    // Launch 3 + 1; 43 rising frames of 2; 87 falling frames of 3; detonation 1 + 1 + 3.
    EXPECT_EQ(RandDrawCount() - before, 4u + 86u + 261u + 5u);
}

TEST_F(PlayPassTest, FallingBombBurstsOnlyAboveTheLowestBurstHeight) {
    struct Case {
        float y;
        bool burstDrawn;  // Rand(500) comes out 0
        bool detonates;
    };
    // A drawn burst works down to y = 380 and is ignored at 380.5. From y = 500 the bomb detonates
    // without any burst draw.
    const Case cases[] = {
        {100, false, false},   {100, true, true},      {-150, true, true}, {380, true, true},
        {380.5f, true, false}, {499.5f, false, false}, {500, false, true},
    };
    for (const Case& c : cases) {
        playState.activeSlots = 1;
        const Bomb& b = StageBomb(0, BombFalling, {200, c.y}, {-3, 2});
        if (c.y < 500) {
            // Repeats the pass's order for a falling bomb: one Rand(2), then the burst number. At
            // y = 500 that second draw is not made, so no seed is needed.
            FindSeed([&] {
                Rand(2);
                return (Rand(500) == 0) == c.burstDrawn;
            });
        }
        TakeLog();
        FallAndExplodeBombs();
        const std::vector<std::string> log = TakeLog();
        EXPECT_EQ(b.phase, c.detonates ? BombExploding : BombFalling) << c.y;
        if (c.detonates) {
            EXPECT_EQ(b.pos.x, 200.0f);
            EXPECT_EQ(b.pos.y, c.y);
        } else {
            // Speed changes before position: 2 + 0.4 = 2.4 first, then y moves by 2.4. A
            // detonating bomb skips both.
            EXPECT_EQ(b.pos.x, 197.0f);
            EXPECT_EQ(b.vel.y, 2.4f);
            EXPECT_EQ(b.acc.y, 0.4f);
            EXPECT_EQ(b.pos.y, c.y + 2.4f);
        }
        // The black ball is drawn where the bomb ends up, burst or not.
        const std::string at = std::to_string(static_cast<int>(b.pos.x)) + " " +
                               std::to_string(static_cast<int>(b.pos.y));
        // Detonation adds the sound line in front of the two circles. The assertion also guards
        // the size() - 2 index below.
        ASSERT_EQ(log.size(), c.detonates ? 3u : 2u) << c.y;
        EXPECT_EQ(log[log.size() - 2], "circle " + at + " 35 ffffff");
        EXPECT_EQ(log[log.size() - 1], "circle " + at + " 30 000000");
    }
}

TEST_F(PlayPassTest, DetonationAimsThreeFragmentsUpwards) {
    Bomb& b = StageBomb(0, BombFalling, {250, 520}, {0, 20});
    int k[3];
    FindSeed([&] {
        Rand(2);
        for (int& each : k) {
            each = Rand(6);
        }
        // Neighbouring angles must differ, or fragments stored in the wrong place could go
        // unnoticed.
        return k[0] != k[1] && k[1] != k[2];
    });
    FallAndExplodeBombs();
    EXPECT_EQ(b.phase, BombExploding);
    EXPECT_EQ(b.timer, 50);
    for (int i = 0; i < 3; ++i) {
        // The draw runs from 0 to 6, so the angle runs from 36 to 144 degrees and its sine is at
        // least 0.58. The positive y is subtracted when the fragment is drawn, which sends it up
        // the screen.
        const double angle = (k[i] + 2) * std::numbers::pi / 10;
        EXPECT_NEAR(b.frag[i].x, std::cos(angle), 1e-6) << i;
        EXPECT_NEAR(b.frag[i].y, std::sin(angle), 1e-6) << i;
        EXPECT_GT(b.frag[i].y, 0.5f);
    }
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"play seExplosion once", "circle 250 520 35 ffffff",
                                        "circle 250 520 30 000000"}));
}

TEST_F(PlayPassTest, LevelFiveSoundsOnlyEveryTwentiethSlot) {
    struct Case {
        int level;
        std::vector<int> heard;
    };
    std::vector<int> all;
    for (int j = 0; j < 45; ++j) {
        all.push_back(j);
    }
    const Case cases[] = {{5, {1, 21, 41}}, {4, all}, {1, all}};
    for (const Case& c : cases) {
        options.level = c.level;
        playState.activeSlots = 45;
        for (int j = 0; j < 45; ++j) {
            // x = 10 * j lets the logged circle name its slot again. Staging is repeated per case
            // because the previous one left these bombs exploding.
            StageBomb(j, BombFalling, {10.0f * j, 550}, {0, 10});
        }
        TakeLog();
        FallAndExplodeBombs();
        // Each sound comes just before the circles of its own bomb.
        std::vector<int> heard;
        const std::vector<std::string> log = TakeLog();
        // Writing the bound as i + 1 < size() keeps an empty log from wrapping around and leaves
        // log[i + 1] readable.
        for (size_t i = 0; i + 1 < log.size(); ++i) {
            if (log[i] == "play seExplosion once") {
                int x = -1;
                ASSERT_EQ(std::sscanf(log[i + 1].c_str(), "circle %d", &x), 1);
                heard.push_back(x / 10);
            }
        }
        EXPECT_EQ(heard, c.heard) << "level " << c.level;
    }
}

// Player square placed so that its centre sits at (dx, dy) from a flash at (400, 300).
void PlacePlayerCentre(float dx, float dy) {
    // The position is the corner of a 50 pixel square, so half a side comes off: a centre at the
    // flash itself gives {375, 275}.
    playState.player.pos = {400 + dx - 25, 300 + dy - 25};
}

TEST_F(PlayPassTest, FlashHurtsBelow95PixelsUnlessInvulnerable) {
    struct Case {
        float dx, dy;
        int invuln;
        bool hurt;
    };
    const Case cases[] = {
        {57, 76, 0, false}, {0, -95, 0, false}, {95, 0, 0, false}, {0, 94.5f, 0, true},
        {-94, 0, 0, true},  {30, 40, 0, true},  {0, 0, 1, false},
    };
    for (const Case& c : cases) {
        playState.hp = 5;
        playState.invulnSeconds = c.invuln;
        playState.shakeOn = 0;
        StageBomb(0, BombExploding, {400, 300}, {0, 0}).timer = 50;
        PlacePlayerCentre(c.dx, c.dy);
        TakeLog();
        FallAndExplodeBombs();
        const std::vector<std::string> log = TakeLog();
        EXPECT_EQ(playState.hp, c.hurt ? 4 : 5) << c.dx << "," << c.dy;
        EXPECT_EQ(playState.invulnSeconds, c.hurt ? 2 : c.invuln);
        EXPECT_EQ(CountPrefix(log, "play seHit once"), c.hurt ? 1 : 0);
        // The shake comes from the flash, not from the hit, so it is expected for an unhurt player
        // too.
        EXPECT_EQ(playState.shakeOn, 1);
        EXPECT_EQ(playState.bombs[0].timer, 49);
    }
}

TEST_F(PlayPassTest, OverlappingFlashesCostOneHit) {
    playState.activeSlots = 3;
    StageBomb(0, BombExploding, {400, 300}, {0, 0}).timer = 50;
    StageBomb(1, BombExploding, {420, 310}, {0, 0}).timer = 45;
    // 41 is the last timer value that still flashes. All three centres are within 23 pixels of the
    // player, but slot 0 hits first and sets invulnSeconds, which shields the player from the
    // other two in the same pass.
    StageBomb(2, BombExploding, {380, 290}, {0, 0}).timer = 41;
    PlacePlayerCentre(0, 0);
    FallAndExplodeBombs();
    const std::vector<std::string> log = TakeLog();
    EXPECT_EQ(playState.hp, 4);
    EXPECT_EQ(playState.invulnSeconds, 2);
    EXPECT_EQ(CountPrefix(log, "play seHit once"), 1);
    int flashes = 0;
    for (const std::string& line : log) {
        int x, y, r;
        if (std::sscanf(line.c_str(), "circle %d %d %d", &x, &y, &r) == 3 && r == 70) {
            ++flashes;
        }
    }
    EXPECT_EQ(flashes, 3);
}

TEST_F(PlayPassTest, ExplosionFlashesShakesAndScattersFragments) {
    Bomb& b = StageBomb(0, BombExploding, {400, 300}, {0, 0});
    b.timer = 50;
    b.frag[0] = {0.6f, 0.8f};
    b.frag[1] = {0.0f, 1.0f};
    b.frag[2] = {-0.6f, 0.8f};
    playState.shakeOffset = {2, -3};
    playState.player.pos = {0, 450};  // out of reach

    const std::set<std::string> greys = {"000000", "7f7f7f", "fefefe"};
    for (int visit = 1; visit <= 51; ++visit) {
        // t is the timer before the visit lowers it, running from 50 down to 0: a flash above 40,
        // three fragments from 40 to 4, nothing drawn below 4, idle after 0.
        const int t = 51 - visit;
        int r = 0;
        FindSeed([&] {
            r = Rand(2);
            return r == visit % 3;  // every grey in turn
        });
        FallAndExplodeBombs();
        const std::vector<std::string> log = TakeLog();
        if (t > 40) {
            // r of 0, 1 or 2 gives the greys 00, 7f and fe. The shake offset {2, -3} moves the
            // centre from 400, 300 to 402, 297.
            const int grey = r * 127;
            char expected[64];
            std::snprintf(expected, sizeof expected, "circle 402 297 70 %02x%02x%02x", grey, grey,
                          grey);
            ASSERT_EQ(log, std::vector<std::string>{expected}) << "t " << t;
        } else if (t >= 4) {
            ASSERT_EQ(log.size(), 3u) << "t " << t;
        } else {
            ASSERT_TRUE(log.empty()) << "t " << t;
        }
        // Set by every flash frame, cleared once the timer passes 30.
        EXPECT_EQ(playState.shakeOn, t > 30 ? 1 : 0) << "t " << t;
        // Worked for frag[0] = {0.6, 0.8}: 402 + 52 * 0.6 = 433.2 and 297 - 52 * 0.8 = 255.4, both
        // truncated. Fragments shrink as they fly outwards.
        if (t == 40) {
            // s = 10: 52 pixels out from the centre, radius 30.
            EXPECT_EQ(log, (std::vector<std::string>{"circle 433 255 30 ffffff",
                                                     "circle 402 245 30 ffffff",
                                                     "circle 370 255 30 ffffff"}));
        }
        if (t == 4) {
            // s = 1: 70 pixels out, radius 3.
            EXPECT_EQ(
                log, (std::vector<std::string>{"circle 444 241 3 ffffff", "circle 402 227 3 ffffff",
                                               "circle 360 241 3 ffffff"}));
        }
        EXPECT_EQ(b.phase, t == 0 ? BombIdle : BombExploding) << "t " << t;
    }
    EXPECT_EQ(playState.hp, 5);
}

}  // namespace
