// The window backend's pad handling against SDL's virtual pads: plugged in
// before or during the game, pulled out again, one replacing another.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform.h"
#include "platform/sdl/backend.h"
#include "sdl_virtual_pad.h"

namespace {

// Bits of the input word, one per direction or action, so held inputs combine by OR: left, down
// and confirm together read as 0x13.
constexpr uint32_t Down = 0x1;
constexpr uint32_t Left = 0x2;
constexpr uint32_t Confirm = 0x10;
constexpr uint32_t Auto = 0x80;

class PadHotplugTest : public ::testing::Test {
protected:
    // Only SDL's events and joysticks are started, without window or game. A real pad could be
    // taken in place of the virtual one, so the test is skipped; TearDown still runs then.
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        if (SDL_NumJoysticks() > 0) {
            GTEST_SKIP() << "a real pad is plugged in";
        }
    }
    void TearDown() override {
        // The pads are closed while SDL is still up, since SDL_Quit ends the joystick subsystem
        // their handles belong to.
        ClosePads();
        SDL_Quit();
    }
    // One frame's worth of event handling, then the frame's poll.
    uint32_t Frame() {
        EXPECT_EQ(HandleMessages(), 0);
        return PollInputWord();
    }
};

TEST_F(PadHotplugTest, APadPluggedInBeforeTheStartIsRead) {
    VirtualPad pad = PlugPad();
    OpenPads();
    // Both axes are past the 35 % dead zone (about 11468), and a positive Y means down.
    SDL_JoystickSetVirtualAxis(pad.handle, SDL_CONTROLLER_AXIS_LEFTX, -20000);
    SDL_JoystickSetVirtualAxis(pad.handle, SDL_CONTROLLER_AXIS_LEFTY, 32767);
    SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_A, 1);
    EXPECT_EQ(Frame(), Left | Down | Confirm);
    // The directional buttons set no bits.
    SDL_JoystickSetVirtualAxis(pad.handle, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualAxis(pad.handle, SDL_CONTROLLER_AXIS_LEFTY, 0);
    SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    EXPECT_EQ(Frame(), 0u);
    UnplugPad(pad);
}

TEST_F(PadHotplugTest, APadPluggedInDuringTheGameIsTakenAndItsRemovalIsHarmless) {
    OpenPads();
    EXPECT_EQ(Frame(), 0u);
    VirtualPad pad = PlugPad();
    // This frame handles the plug-in event, so the pad is open before Y is pressed.
    Frame();
    SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_Y, 1);
    EXPECT_EQ(Frame(), Auto);
    UnplugPad(pad);
    // Y was still held when the pad went, so a zero word shows that no bit stays stuck.
    EXPECT_EQ(Frame(), 0u);
    EXPECT_EQ(Frame(), 0u);
}

TEST_F(PadHotplugTest, WhenTheOpenPadGoesTheNextOneIsTaken) {
    OpenPads();
    VirtualPad first = PlugPad();
    VirtualPad second = PlugPad();
    SDL_JoystickSetVirtualButton(second.handle, SDL_CONTROLLER_BUTTON_Y, 1);
    EXPECT_EQ(Frame(), 0u) << "the second pad is not pad 1";
    UnplugPad(first);
    // The removal is handled here and the word left unchecked; the next frame must show the Y held
    // since before the switch, without a new press.
    Frame();
    EXPECT_EQ(Frame(), Auto);
    UnplugPad(second);
    EXPECT_EQ(Frame(), 0u);
}

TEST_F(PadHotplugTest, RemovingAnotherPadKeepsTheOpenOne) {
    OpenPads();
    VirtualPad first = PlugPad();
    VirtualPad second = PlugPad();
    Frame();
    UnplugPad(second);
    // No frame runs since the removal, so one frame has to handle both the removal and this press.
    SDL_JoystickSetVirtualButton(first.handle, SDL_CONTROLLER_BUTTON_A, 1);
    EXPECT_EQ(Frame(), Confirm);
    UnplugPad(first);
}

TEST_F(PadHotplugTest, AButtonTappedBetweenTwoPollsCountsForOnePoll) {
    VirtualPad pad = PlugPad();
    OpenPads();
    SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_A, 1);
    // SDL applies a virtual button's state only when it updates the joysticks, so without this
    // call the press would be overwritten unseen. The press must then outlast the release until
    // one poll has read it: 0x10, then 0.
    EXPECT_EQ(HandleMessages(), 0);
    SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_A, 0);
    EXPECT_EQ(Frame(), Confirm);
    EXPECT_EQ(Frame(), 0u);
    UnplugPad(pad);
}

}  // namespace
