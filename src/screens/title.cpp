/*
 * Draws the title, then applies this frame's input to the options and either stays or starts a
 * game. Drawing comes first, so a changed level or corridor setting shows on the next frame.
 */
#include "game_screen.h"
#include "input.h"
#include "platform.h"
#include "play_state.h"
#include "resources.h"
#include "screen_texts.h"
#include "screens.h"

int UpdateTitle() {
    const FontRef large = resources.fontLarge;
    const ScreenTexts& texts = CurrentScreenTexts();
    DrawTextWithFont(10, 50, "Pyroskip", ColorWhite, resources.fontHuge, ColorBlack);
    DrawTextWithFont(0, 350, texts.pressToStart, ColorWhite, large, ColorBlack);
    DrawFormattedIntWithFont(0, 400, ColorWhite, large, ColorBlack, texts.levelFormat,
                             options.level);
    DrawTextWithFont(0, 450,
                     options.corridorDisplay != 0 ? texts.corridorShown : texts.corridorHidden,
                     ColorWhite, large, ColorBlack);
    DrawTextDefaultFont(400, 580, "Pyroskip - a game of our own making", ColorBlack, ColorBlack);

    // Keeps the level within 1 to 5. With both presses in one frame, level 3 goes to 2 and back to
    // 3.
    if (triggers.leftPressed != 0 && options.level > 1) {
        options.level -= 1;
    }
    if (triggers.rightPressed != 0 && options.level < 5) {
        options.level += 1;
    }
    // The display follows the held keys, not presses.
    if ((padBits & BitUp) != 0 && options.corridorDisplay == 0) {
        options.corridorDisplay = 1;
    }
    // Tested after up, so with both keys held the display ends up off.
    if ((padBits & BitDown) != 0 && options.corridorDisplay == 1) {
        options.corridorDisplay = 0;
    }
    // Set anew on each title frame, so what counts is whether the key is held on the frame that
    // starts the game.
    if ((padBits & BitAuto) != 0) {
        DrawTextWithFont(0, 500, "AUTO", ColorWhite, large, ColorBlack);
        options.autoMode = 1;
    } else {
        options.autoMode = 0;
    }

    // Comes after the option changes, so a level press on the same frame already decides the
    // music.
    if (triggers.confirmPressed != 0) {
        ResetPlay();
        StopSoundHandle(resources.bgmTitle);
        if (options.level < 5) {
            PlaySoundHandle(resources.bgmBattle, PlayLoop);
        }
        if (options.level == 5) {
            PlaySoundHandle(resources.bgmBoss, PlayLoop);
        }
        return Play;
    }
    return Title;
}
