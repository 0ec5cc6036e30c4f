// SDL's virtual game pads, plugged in and pulled out by the tests.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include "sdl_game_fixture.h"

// What a test of the pad in the offscreen window needs while it runs: no
// sound device, and pad input taken although the window never has the
// keyboard focus, without which SDL drops pad input as meant for another
// program.
struct PadInOffscreenWindow {
    sdlgame::ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    sdlgame::ScopedEnv background{"SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1"};
};

struct VirtualPad {
    SDL_JoystickID id;
    SDL_Joystick* handle;  // our own reference, to move its stick and buttons
};

inline VirtualPad PlugPad() {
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

inline void UnplugPad(VirtualPad& pad) {
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == pad.id) {
            SDL_JoystickClose(pad.handle);
            SDL_JoystickDetachVirtual(index);
            pad.handle = nullptr;
            return;
        }
    }
    ADD_FAILURE() << "the pad was not plugged in";
}
