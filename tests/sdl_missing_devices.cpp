// The whole game on a machine short of something: no audio device, no font,
// a pad pulled out in the middle of a game. Each costs one line on stderr at
// most, and the game plays on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform.h"
#include "platform/sdl/backend.h"
#include "sdl_game_fixture.h"
#include "sdl_virtual_pad.h"

namespace {

using namespace sdlgame;

class MissingDeviceTest : public ::testing::Test {
protected:
    void TearDown() override { ShutdownPlatform(); }
};

// With one hit point left, the first bomb to hit ends the game.
void LoseAGameAndReturnToTheTitle() {
    StartLevel(5);
    playState.hp = 1;
    for (int frame = 0; frame < 1200 && currentScreen == Play; ++frame) {
        RunGameFrame();
    }
    ASSERT_EQ(currentScreen, GameOver);
    RunGameFrames(3);
    TapKey(SDL_SCANCODE_Z);
    RunGameFrame();
    EXPECT_EQ(currentScreen, Title);
}

TEST_F(MissingDeviceTest, WithoutAnAudioDeviceAWholeGameIsPlayedAfterOneLine) {
    GameDirectory dir;
    ScopedEnv audio("SDL_AUDIODRIVER", "no-such-driver");
    const std::string err = StartGameProgram();
    EXPECT_EQ(LineCount(err), 1) << err;
    EXPECT_NE(err.find("audio"), std::string::npos) << err;
    for (const SoundFile& file : SoundFiles) {
        EXPECT_EQ(file.resource->handle, -1) << file.name;
    }
    EXPECT_GE(resources.fontLarge.handle, 0);
    LoseAGameAndReturnToTheTitle();
    // Pausing and going on have no sound to fade, and nothing to say.
    testing::internal::CaptureStderr();
    PauseAllSound();
    ResumeAllSound();
    RunGameFrames(3);
    EXPECT_EQ(LineCount(testing::internal::GetCapturedStderr()), 0);
}

TEST_F(MissingDeviceTest, WithoutFontsAWholeGameIsPlayedAfterOneLine) {
    GameDirectory dir;
    const std::filesystem::path config = dir.Path() / "fonts.conf";
    FILE* file = std::fopen(config.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", file);
    std::fclose(file);
    ScopedEnv fonts("FONTCONFIG_FILE", config.c_str());
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");

    const std::string err = StartGameProgram();
    EXPECT_EQ(LineCount(err), 1) << err;
    EXPECT_NE(err.find("font"), std::string::npos) << err;
    EXPECT_EQ(resources.fontLarge.handle, -1);
    EXPECT_EQ(resources.fontHuge.handle, -1);
    for (const SoundFile& sound : SoundFiles) {
        EXPECT_GE(sound.resource->handle, 0) << sound.name;
    }
    LoseAGameAndReturnToTheTitle();
}

// Pulled out with its stick held right: the walk stops there, nothing stays
// held, and the keyboard goes on walking and jumping.
TEST_F(MissingDeviceTest, APadPulledOutInTheMiddleOfAGameLeavesTheKeyboard) {
    GameDirectory dir;
    PadInOffscreenWindow padEnvironment;
    EXPECT_EQ(StartGameProgram(), "");
    if (SDL_NumJoysticks() > 0) {
        GTEST_SKIP() << "a real pad is plugged in";
    }
    VirtualPad pad = PlugPad();
    ASSERT_NE(pad.handle, nullptr) << SDL_GetError();
    RunGameFrames(2);
    SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_A, 1);
    RunGameFrame();
    ASSERT_EQ(currentScreen, Play) << "pad button A starts the game";
    SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_A, 0);
    RunGameFrames(10);
    ASSERT_EQ(playState.player.pos.x, 375.0f);

    SDL_JoystickSetVirtualAxis(pad.handle, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    RunGameFrames(4);
    EXPECT_EQ(playState.player.pos.x, 375.0f + 4 * 15) << "walking 15 pixels a frame";
    UnplugPad(pad);
    RunGameFrames(10);
    EXPECT_EQ(currentScreen, Play);
    // The frame that handles the removal may still read the stick once.
    EXPECT_LE(playState.player.pos.x, 375.0f + 5 * 15);
    const float stoppedAt = playState.player.pos.x;
    RunGameFrames(5);
    EXPECT_EQ(playState.player.pos.x, stoppedAt) << "the stick stays held after removal";

    TapKey(SDL_SCANCODE_LEFT);
    RunGameFrame();
    EXPECT_EQ(playState.player.pos.x, stoppedAt - 15);
    ASSERT_EQ(playState.player.pos.y, 450.0f);
    TapKey(SDL_SCANCODE_Z);
    RunGameFrame();
    EXPECT_EQ(playState.player.pos.y, 450.0f - 35) << "Z jumps";
}

}  // namespace
