// A whole program run in-process on the headless platform: start-up, frames
// with a chosen input word, and the calls log of what those frames did.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "log_capture.h"
#include "platform.h"
#include "platform/core/call_log.h"
#include "platform/headless/headless.h"
#include "play/play_state.h"
#include "replay/frame_step.h"
#include "shell/shell.h"

// Every record as it is when the process begins, then start-up.
inline void StartProgram(uint32_t seed = 1) {
    ResetRun();
    headless = {};
    headless.seed = seed;
    InitPlatform();
    StartUp();
}

// Frames as a program plays them, the word taken from the backend's poll.
inline void RunFrames(int count, uint32_t pad) {
    FrameStep step = PollStep(nullptr);
    for (int i = 0; i < count; ++i) {
        headless.padBits = pad;
        StepFrame(&step);
        Present();
    }
}

// One title frame with the confirm key down: the next frame is the game's first.
inline void StartGame() {
    RunFrames(1, BitConfirm);
}

// The calls log lines written while `action` runs.
template <typename Action>
std::vector<std::string> CaptureCalls(Action&& action) {
    FILE* log = std::tmpfile();
    if (log == nullptr) {
        ADD_FAILURE() << "no temporary file for the calls log";
        return {};
    }
    callLog = log;
    action();
    callLog = nullptr;
    long from = 0;
    std::vector<std::string> lines = ReadLogLines(log, &from);
    std::fclose(log);
    return lines;
}

inline std::vector<std::string> CaptureFrame(uint32_t pad) {
    return CaptureCalls([pad] { RunFrames(1, pad); });
}

inline bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines) {
        if (l == line) {
            return true;
        }
    }
    return false;
}

// For tests that run several programs one after another.
inline void RestartProgram() {
    ShutdownPlatform();
    StartProgram();
}

// A fresh program per test, shut down afterwards like the real one.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override { StartProgram(); }
    void TearDown() override {
        callLog = nullptr;
        ShutdownPlatform();
    }
};
