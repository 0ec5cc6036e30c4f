// The keyboard by physical key position, plus the game's letters by their
// label in the current layout, and the first game pad through SDL's game
// controller mapping.
#include "platform.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/input_mapping.h"

namespace {

SDL_GameController* pad = nullptr;
SDL_JoystickID padId = -1;
bool padsAvailable = false;

// Keys and buttons that went down since the last poll. SDL updates its held
// state only while events are pumped, once a frame, so a tap shorter than a
// frame would otherwise never be seen held.
uint8_t keysPressed[SDL_NUM_SCANCODES] = {};
PadState padPressed = {0, 0, false, false, false};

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
    PadState state = {0, 0, false, false, false};
    if (pad != nullptr) {
        state.leftX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
        state.leftY = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
        state.buttonA = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A) != 0;
        state.buttonB = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_B) != 0;
        state.buttonY = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_Y) != 0;
    }
    return state;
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

void HandleKeyDown(SDL_Scancode key, bool standingStill) {
    if (key >= 0 && key < SDL_NUM_SCANCODES && !standingStill) {
        keysPressed[key] = 1;
    }
}

void HandleKeyUp(SDL_Scancode key) {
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
    padPressed.buttonA |= button == SDL_CONTROLLER_BUTTON_A;
    padPressed.buttonB |= button == SDL_CONTROLLER_BUTTON_B;
    padPressed.buttonY |= button == SDL_CONTROLLER_BUTTON_Y;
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
    padBitsSwallowed |= PadBitsFromState(ReadPad()) & ~padBitsAtPoll;
}

PadBits PollInputWord() {
    WaitWhileInactive();
    // Asked every poll: the layout may change while the game runs.
    const LabelledKeys labels = {SDL_GetScancodeFromKey(SDLK_z), SDL_GetScancodeFromKey(SDLK_x),
                                 SDL_GetScancodeFromKey(SDLK_a)};
    const uint8_t* held = SDL_GetKeyboardState(nullptr);
    for (int key = 0; key < SDL_NUM_SCANCODES; ++key) {
        keysSwallowed[key] = held[key] != 0 ? keysSwallowed[key] : 0;
        keysHeldAtPoll[key] = held[key];
        keysSeen[key] = keysSwallowed[key] != 0 ? 0 : held[key];
        keysPressedSeen[key] = keysSwallowed[key] != 0 ? 0 : keysPressed[key];
    }
    const PadBits padHeld = PadBitsFromState(ReadPad());
    padBitsSwallowed &= padHeld;
    padBitsAtPoll = padHeld;
    const PadBits bits = KeyboardBits(keysSeen) | KeyboardBits(keysPressedSeen) |
                         LabelledKeyBits(keysSeen, labels) |
                         LabelledKeyBits(keysPressedSeen, labels) |
                         ((padHeld | PadBitsFromState(padPressed)) & ~padBitsSwallowed);
    // Escape has its own poll.
    const uint8_t escape = keysPressed[SDL_SCANCODE_ESCAPE];
    for (uint8_t& key : keysPressed) {
        key = 0;
    }
    keysPressed[SDL_SCANCODE_ESCAPE] = escape;
    padPressed = {0, 0, false, false, false};
    return bits;
}

bool EscapeHeld() {
    WaitWhileInactive();
    const bool held = SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_ESCAPE] != 0 ||
                      keysPressed[SDL_SCANCODE_ESCAPE] != 0;
    keysPressed[SDL_SCANCODE_ESCAPE] = 0;
    return held;
}
