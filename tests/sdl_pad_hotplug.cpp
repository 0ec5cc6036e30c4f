// The window backend's pad handling against SDL's virtual pads: plugged in
// before or during the game, pulled out again, one replacing another.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/sdl_backend.h"

namespace {

constexpr uint32_t Down = 0x1;
constexpr uint32_t Left = 0x2;
constexpr uint32_t Confirm = 0x10;
constexpr uint32_t Auto = 0x80;

struct VirtualPad {
    SDL_JoystickID id;
    SDL_Joystick* handle;  // our own reference, to move its stick and buttons
};

VirtualPad Plug() {
    SDL_VirtualJoystickDesc desc = {};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "virtual pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    VirtualPad pad = {SDL_JoystickGetDeviceInstanceID(index), SDL_JoystickOpen(index)};
    EXPECT_NE(pad.handle, nullptr) << SDL_GetError();
    return pad;
}

void Unplug(VirtualPad& pad) {
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == pad.id) {
            SDL_JoystickClose(pad.handle);
            SDL_JoystickDetachVirtual(index);
            break;
        }
    }
    pad.handle = nullptr;
}

class PadHotplugTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        if (SDL_NumJoysticks() > 0) {
            GTEST_SKIP() << "a real pad is plugged in";
        }
    }
    void TearDown() override {
        ClosePads();
        SDL_Quit();
    }
    // One frame's worth of event handling, then the frame's poll.
    uint32_t Frame() {
        EXPECT_EQ(HandleMessages(), 0);
        return PollPadBits();
    }
};

TEST_F(PadHotplugTest, APadPluggedInBeforeTheStartIsRead) {
    VirtualPad pad = Plug();
    OpenPads();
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
    Unplug(pad);
}

TEST_F(PadHotplugTest, APadPluggedInDuringTheGameIsTakenAndItsRemovalIsHarmless) {
    OpenPads();
    EXPECT_EQ(Frame(), 0u);
    VirtualPad pad = Plug();
    Frame();
    SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_Y, 1);
    EXPECT_EQ(Frame(), Auto);
    Unplug(pad);
    EXPECT_EQ(Frame(), 0u);
    EXPECT_EQ(Frame(), 0u);
}

TEST_F(PadHotplugTest, WhenTheOpenPadGoesTheNextOneIsTaken) {
    OpenPads();
    VirtualPad first = Plug();
    VirtualPad second = Plug();
    SDL_JoystickSetVirtualButton(second.handle, SDL_CONTROLLER_BUTTON_Y, 1);
    EXPECT_EQ(Frame(), 0u) << "the second pad is not pad 1";
    Unplug(first);
    Frame();
    EXPECT_EQ(Frame(), Auto);
    Unplug(second);
    EXPECT_EQ(Frame(), 0u);
}

TEST_F(PadHotplugTest, RemovingAnotherPadKeepsTheOpenOne) {
    OpenPads();
    VirtualPad first = Plug();
    VirtualPad second = Plug();
    Frame();
    Unplug(second);
    SDL_JoystickSetVirtualButton(first.handle, SDL_CONTROLLER_BUTTON_A, 1);
    EXPECT_EQ(Frame(), Confirm);
    Unplug(first);
}

TEST_F(PadHotplugTest, AButtonTappedBetweenTwoPollsCountsForOnePoll) {
    VirtualPad pad = Plug();
    OpenPads();
    SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_A, 1);
    EXPECT_EQ(HandleMessages(), 0);
    SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_A, 0);
    EXPECT_EQ(Frame(), Confirm);
    EXPECT_EQ(Frame(), 0u);
    Unplug(pad);
}

}  // namespace
