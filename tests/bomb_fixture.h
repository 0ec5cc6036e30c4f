// A clean play state with the calls log captured, for driving the corridor
// and bomb passes one at a time.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "log_capture.h"
#include "platform.h"
#include "platform/core/call_log.h"
#include "play/bombs.h"
#include "play/corridor.h"
#include "play/play_state.h"
#include "shell/shell.h"

// The first seed whose draws satisfy `draws`, with the generator left freshly
// seeded with it.
inline uint32_t FindSeed(const std::function<bool()>& draws) {
    for (uint32_t seed = 1; seed < 1000000; ++seed) {
        SeedRandom(seed);
        if (draws()) {
            SeedRandom(seed);
            return seed;
        }
    }
    ADD_FAILURE() << "no seed found";
    return 0;
}

class PlayPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld(1);
        log_ = std::tmpfile();
        ASSERT_NE(log_, nullptr);
        callLog = log_;
    }

    // A fresh game's corridor and bombs, with a standing emitter at x = 300
    // that draws nothing for a long while.
    static void ResetWorld(uint32_t seed) {
        ResetRun();
        playState.player.pos = {375, 450};
        playState.hp = 5;
        playState.timeLeft = 60;
        playState.activeSlots = 1;
        playState.emitter = {300, 0, 100000};
        SeedRandom(seed);
    }

    void TearDown() override {
        callLog = nullptr;
        std::fclose(log_);
    }

    // Lines logged since the previous call.
    std::vector<std::string> TakeLog() { return ReadLogLines(log_, &read_); }

    static int CountPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
        int n = 0;
        for (const std::string& line : lines) {
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }

    // The corridor and bomb steps of a play frame, in the frame's order.
    static void StepWorld() {
        EmitterStep();
        CorridorPass();
        DrawCorridor(false);
        LaunchAndRiseBombs();
        DrawCorridor(true);
        FallAndExplodeBombs();
    }

    static Bomb& StageBomb(int slot, BombPhase phase, Vec2 pos, Vec2 vel) {
        Bomb& b = playState.bombs[slot];
        b.phase = phase;
        b.pos = pos;
        b.vel = vel;
        b.acc = {0, 0};
        b.timer = 0;
        return b;
    }

private:
    FILE* log_ = nullptr;
    long read_ = 0;
};
