// The keyboard, each action's keys by their home position and by their label
// in the current layout, and the first game pad through SDL's game
// controller mapping; which keys and buttons are the player's settings.
#include "platform.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/front_link.h"
#include "platform/sdl/input_mapping.h"

namespace {

SDL_GameController* pad = nullptr;
SDL_JoystickID padId = -1;
bool padsAvailable = false;

// Keys and buttons that went down since the last poll. SDL updates its held
// state only while events are pumped, once a frame, so a tap shorter than a
// frame would otherwise never be seen held.
uint8_t keysPressed[SDL_NUM_SCANCODES] = {};
PadState padPressed = {0, 0, 0};

// A press made while the game stood still (paused or in the background) is
// not the game's: such a key or pad input counts only once it has been let
// go and pressed again. What was held at the last poll before the standstill
// tells a held-on key from one pressed meanwhile.
uint8_t keysSwallowed[SDL_NUM_SCANCODES] = {};
uint8_t keysHeldAtPoll[SDL_NUM_SCANCODES] = {};
PadBits padBitsSwallowed = 0;
PadBits padBitsAtPoll = 0;
// Scratch for one poll: the keys the game may see.
uint8_t keysSeen[SDL_NUM_SCANCODES] = {};
uint8_t keysPressedSeen[SDL_NUM_SCANCODES] = {};
// An Escape the front end took (it goes back from the menu) or pressed while
// standing still does not end the game, however long it is held.
bool escapeSwallowed = false;

void OpenPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        return;
    }
    pad = SDL_GameControllerOpen(deviceIndex);
    padId = pad != nullptr ? SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) : -1;
}

// Takes the first pad present, other than one that is just going away.
void OpenFirstPad(SDL_JoystickID leaving) {
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count && pad == nullptr; ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) != leaving) {
            OpenPad(index);
        }
    }
}

PadState ReadPad() {
    PadState state = {0, 0, 0};
    if (pad != nullptr) {
        state.leftX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
        state.leftY = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
        for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX && button < 32; ++button) {
            if (SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(button)) !=
                0) {
                state.buttons |= 1u << button;
            }
        }
    }
    return state;
}

PadBits BoundPadBits(const PadState& state) {
    return PadBitsFromState(state, CurrentSettings().pad);
}

int LabelPlace(int32_t keycode) {
    return SDL_GetScancodeFromKey(keycode);
}

}  // namespace

void OpenPads() {
    // Without the game controller subsystem the game is played by keyboard.
    padsAvailable = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (padsAvailable) {
        OpenFirstPad(-1);
    }
}

void HandlePadAdded(int deviceIndex) {
    if (padsAvailable && pad == nullptr) {
        OpenPad(deviceIndex);
    }
}

void HandlePadRemoved(SDL_JoystickID instanceId) {
    if (pad == nullptr || instanceId != padId) {
        return;
    }
    SDL_GameControllerClose(pad);
    pad = nullptr;
    padId = -1;
    OpenFirstPad(instanceId);
}

void HandleKeyDown(SDL_Scancode key, bool standingStill, bool frontTookIt) {
    if (key == SDL_SCANCODE_ESCAPE && (standingStill || frontTookIt)) {
        escapeSwallowed = true;
        return;
    }
    if (key >= 0 && key < SDL_NUM_SCANCODES && !standingStill) {
        keysPressed[key] = 1;
    }
}

void HandleKeyUp(SDL_Scancode key) {
    if (key == SDL_SCANCODE_ESCAPE) {
        escapeSwallowed = false;
    }
    if (key >= 0 && key < SDL_NUM_SCANCODES) {
        keysSwallowed[key] = 0;
    }
}

bool IsGamePad(SDL_JoystickID instanceId) {
    return pad != nullptr && instanceId == padId;
}

void HandlePadButtonDown(SDL_JoystickID instanceId, int button, bool standingStill) {
    if (pad == nullptr || instanceId != padId || standingStill) {
        return;
    }
    if (button >= 0 && button < 32) {
        padPressed.buttons |= 1u << button;
    }
}

void ClosePads() {
    if (pad != nullptr) {
        SDL_GameControllerClose(pad);
        pad = nullptr;
        padId = -1;
    }
    if (padsAvailable) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        padsAvailable = false;
    }
}

void SwallowStandstillPresses() {
    const uint8_t* held = SDL_GetKeyboardState(nullptr);
    for (int key = 0; key < SDL_NUM_SCANCODES; ++key) {
        if (held[key] != 0 && keysHeldAtPoll[key] == 0) {
            keysSwallowed[key] = 1;
        }
    }
    padBitsSwallowed |= BoundPadBits(ReadPad()) & ~padBitsAtPoll;
}

PadBits PollInputWord() {
    // Asked every poll: the layout may change while the game runs.
    const KeyPlaces places = FindKeyPlaces(CurrentSettings().keys, LabelPlace);
    const uint8_t* held = SDL_GetKeyboardState(nullptr);
    for (int key = 0; key < SDL_NUM_SCANCODES; ++key) {
        keysSwallowed[key] = held[key] != 0 ? keysSwallowed[key] : 0;
        keysHeldAtPoll[key] = held[key];
        keysSeen[key] = keysSwallowed[key] != 0 ? 0 : held[key];
        keysPressedSeen[key] = keysSwallowed[key] != 0 ? 0 : keysPressed[key];
    }
    const PadBits padHeld = BoundPadBits(ReadPad());
    padBitsSwallowed &= padHeld;
    padBitsAtPoll = padHeld;
    const PadBits bits = KeyboardBits(keysSeen, places) | KeyboardBits(keysPressedSeen, places) |
                         ((padHeld | BoundPadBits(padPressed)) & ~padBitsSwallowed);
    // Escape has its own poll.
    const uint8_t escape = keysPressed[SDL_SCANCODE_ESCAPE];
    for (uint8_t& key : keysPressed) {
        key = 0;
    }
    keysPressed[SDL_SCANCODE_ESCAPE] = escape;
    padPressed = {0, 0, 0};
    return bits;
}

bool EscapeHeld() {
    const bool held =
        (SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_ESCAPE] != 0 && !escapeSwallowed) ||
        keysPressed[SDL_SCANCODE_ESCAPE] != 0;
    keysPressed[SDL_SCANCODE_ESCAPE] = 0;
    return held;
}
