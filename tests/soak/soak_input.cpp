#include "soak/soak_input.h"

#include <algorithm>
#include <utility>

#include "shell/shell.h"

namespace {

// Title: wander, then walk to the chosen level, set the display, let go of
// everything and press confirm. Result screens: wander, let go, confirm.
enum Stage { Wander, ChooseLevel, ChooseDisplay, Release, Confirm };

int Between(SoakInput* input, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(input->rng);
}

bool Chance(SoakInput* input, int percent) {
    return Between(input, 1, 100) <= percent;
}

void Hold(SoakInput* input, uint32_t word, int shortest, int longest) {
    input->word = word;
    input->holdLeft = Between(input, shortest, longest);
}

// The word has more bits than the game reads (further keys and pad buttons);
// now and then one of them is held too, and must change nothing.
uint32_t IgnoredBit(SoakInput* input) {
    if (!Chance(input, 10)) {
        return 0;
    }
    return Chance(input, 50) ? 0x40u : 1u << Between(input, 8, 31);
}

uint32_t RandomCombo(SoakInput* input, bool withConfirm) {
    uint32_t word = 0;
    const std::pair<uint32_t, int> odds[] = {
        {BitLeft, 30},
        {BitRight, 30},
        {BitDown, 15},
        {BitUp, 10},
        {BitConfirm, withConfirm ? 25 : 0},
        {BitSlow, 20},
        {BitAuto, 10},
    };
    for (const auto& [bit, percent] : odds) {
        if (Chance(input, percent)) {
            word |= bit;
        }
    }
    return word | IgnoredBit(input);
}

void PlanTitle(SoakInput* input) {
    input->stage = Wander;
    input->waitHolds = Between(input, 0, 3);
    if (input->levelNext == 5) {
        std::shuffle(input->levelOrder, input->levelOrder + 5, input->rng);
        input->levelNext = 0;
    }
    input->targetLevel = input->levelOrder[input->levelNext++];
    if (input->settingNext == 4) {
        std::shuffle(input->settingOrder, input->settingOrder + 4, input->rng);
        input->settingNext = 0;
    }
    const int setting = input->settingOrder[input->settingNext++];
    input->targetAuto = setting & 1;
    input->targetDisplay = setting >> 1;
}

void PlanResult(SoakInput* input) {
    input->stage = Wander;
    input->waitHolds = Between(input, 0, 2);
}

void NextTitleHold(SoakInput* input, const Options& options) {
    switch (input->stage) {
        case Wander:
            if (input->waitHolds > 0) {
                --input->waitHolds;
                Hold(input, RandomCombo(input, false), 1, 120);
                return;
            }
            input->stage = ChooseLevel;
            [[fallthrough]];
        case ChooseLevel:
            // A level step needs a fresh press, so every press follows a release.
            if (input->word != 0) {
                Hold(input, 0, 1, 10);
                return;
            }
            if (options.level != input->targetLevel) {
                Hold(input, input->targetLevel < options.level ? BitLeft : BitRight, 1, 10);
                return;
            }
            input->stage = ChooseDisplay;
            [[fallthrough]];
        case ChooseDisplay:
            input->stage = Release;
            if (options.corridorDisplay != input->targetDisplay) {
                Hold(input, input->targetDisplay == 1 ? BitUp : BitDown, 1, 30);
                return;
            }
            [[fallthrough]];
        case Release:
            input->stage = Confirm;
            Hold(input, 0, 1, 5);
            return;
        default:
            // AUTO counts for the game only if held on the frame of the press.
            Hold(input,
                 BitConfirm | (input->targetAuto == 1 ? BitAuto : 0u) |
                     (Chance(input, 20) ? BitSlow : 0u),
                 1, 120);
            return;
    }
}

void NextResultHold(SoakInput* input) {
    switch (input->stage) {
        case Wander:
            if (input->waitHolds > 0) {
                --input->waitHolds;
                Hold(input, RandomCombo(input, false), 1, 120);
                return;
            }
            [[fallthrough]];
        case Release:
            input->stage = Confirm;
            Hold(input, 0, 1, 5);
            return;
        default:
            Hold(input, BitConfirm | RandomCombo(input, false), 1, 120);
            return;
    }
}

}  // namespace

void StartSoakInput(SoakInput* input, uint32_t seed) {
    input->rng.seed(seed);
    input->word = 0;
    input->holdLeft = 0;
    input->screen = -1;
    input->stage = Wander;
    input->waitHolds = 0;
    for (int i = 0; i < 5; ++i) {
        input->levelOrder[i] = i + 1;
    }
    input->levelNext = 5;
    for (int i = 0; i < 4; ++i) {
        input->settingOrder[i] = i;
    }
    input->settingNext = 4;
}

uint32_t NextSoakWord(SoakInput* input, int screen, const Options& options) {
    // A key held when the screen changes stays held; the new plan starts
    // once it is let go.
    if (screen != input->screen) {
        input->screen = screen;
        if (screen == Title) {
            PlanTitle(input);
        } else if (screen != Play) {
            PlanResult(input);
        }
    }
    if (input->holdLeft == 0) {
        if (screen == Title) {
            NextTitleHold(input, options);
        } else if (screen == Play) {
            Hold(input, Chance(input, 15) ? 0u : RandomCombo(input, true), 1, 120);
        } else {
            NextResultHold(input);
        }
    }
    --input->holdLeft;
    return input->word;
}
