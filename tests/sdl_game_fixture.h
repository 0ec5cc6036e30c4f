// The whole game in-process on the window backend: SDL's offscreen video
// driver and dummy audio device, start-up from a scratch working directory
// of our own, keys pushed as SDL events, frames run one at a time.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform.h"
#include "platform/sdl/backend.h"
#include "play/play_state.h"
#include "replay/frame_step.h"
#include "shell/shell.h"

namespace sdlgame {

// The sound files in start-up order, and the handle each one fills.
struct SoundFile {
    const char* name;
    SoundRef* resource;
};
inline const SoundFile SoundFiles[5] = {
    {"se_sorabeat_explosion06.wav", &resources.seExplosion},
    {"bgm_sorabeat_healing03.mp3", &resources.bgmTitle},
    {"game_sorabeat_1_battle34.mp3", &resources.bgmBattle},
    {"game_sorabeat_2_boss07.mp3", &resources.bgmBoss},
    {"se_sorabeat_battle07.mp3", &resources.seHit},
};

inline std::filesystem::path RealSoundDir() {
    return std::filesystem::path(PYROSKIP_SOURCE_DIR) / "BGMandSE";
}

inline int LineCount(const std::string& text) {
    int lines = 0;
    for (char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    return lines;
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        hadOld_ = old != nullptr;
        old_ = hadOld_ ? old : "";
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (hadOld_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool hadOld_;
    std::string old_;
};

// A scratch directory that is the working directory while it lives, holding
// a copy of the real BGMandSE/.
class GameDirectory {
public:
    GameDirectory() {
        char pattern[] = "/tmp/pyroskip-game-XXXXXX";
        EXPECT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        std::filesystem::create_directory("BGMandSE");
        for (const SoundFile& file : SoundFiles) {
            const std::filesystem::path real = RealSoundDir() / file.name;
            EXPECT_TRUE(std::filesystem::is_regular_file(real)) << real << " is missing";
            std::filesystem::copy_file(real, SoundPath(file.name));
        }
    }
    ~GameDirectory() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }
    GameDirectory(const GameDirectory&) = delete;
    GameDirectory& operator=(const GameDirectory&) = delete;

    // Relative, as the game names it.
    static std::string SoundPath(const char* name) { return std::string("BGMandSE/") + name; }
    const std::filesystem::path& Path() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

// Every record as it is when the process begins, the platform on the
// offscreen driver, then the game's own start-up. Returns what both wrote to
// stderr.
inline std::string StartGameProgram() {
    ResetRun();
    ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
    // The picture is our own framebuffer either way; a GL renderer would load
    // Mesa's JIT, whose frame registration deadlocks under the sanitizers'
    // slow unwinding.
    ScopedEnv render("SDL_RENDER_DRIVER", "software");
    ScopedEnv framebuffer("SDL_FRAMEBUFFER_ACCELERATION", "0");
    testing::internal::CaptureStderr();
    const int started = InitPlatform();
    if (started == 0) {
        StartUp();
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(started, 0) << err;
    return err;
}

// A key that went down since the last frame, as the event pump sees it.
inline void TapKey(SDL_Scancode key) {
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = key;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// A key of the window rather than the game (P, M, F11), known by its label.
inline void TapLabelledKey(SDL_Keycode label, SDL_Scancode key) {
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = label;
    event.key.keysym.scancode = key;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// The loop's message handling: the events, then standing still while the
// game is paused or in the background, as the window's loop does.
inline int HandleLoopMessages() {
    if (HandleMessages() != 0) {
        return -1;
    }
    while (WindowStandingStill()) {
        if (ServeStandstillStep() != 0) {
            return -1;
        }
    }
    return 0;
}

// One frame of the window's loop: false when Escape ends it first.
inline bool WindowFrame() {
    if (EscapeHeld()) {
        return false;
    }
    FrameStep step = PollStep(nullptr);
    StepFrame(&step);
    Present();
    return true;
}

// The loop's message handling, then one frame.
inline void RunGameFrame() {
    ASSERT_EQ(HandleLoopMessages(), 0);
    ASSERT_TRUE(WindowFrame());
}

inline void RunGameFrames(int count) {
    for (int i = 0; i < count; ++i) {
        RunGameFrame();
    }
}

// From the title: Right up to `level`, then Z (with A held for AUTO); the
// next frame is the game's first.
inline void StartLevel(int level, bool withAuto = false) {
    for (int step = 1; step < level; ++step) {
        TapKey(SDL_SCANCODE_RIGHT);
        RunGameFrame();
        RunGameFrame();
    }
    ASSERT_EQ(options.level, level);
    if (withAuto) {
        TapKey(SDL_SCANCODE_A);
    }
    TapKey(SDL_SCANCODE_Z);
    RunGameFrame();
    ASSERT_EQ(currentScreen, Play);
}

}  // namespace sdlgame
