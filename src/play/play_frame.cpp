#include "play_frame.h"

#include "bombs.h"
#include "corridor.h"
#include "game_screen.h"
#include "ground.h"
#include "platform.h"
#include "play_state.h"
#include "player.h"
#include "resources.h"

namespace {

// A second of the clock is the boundary frame and this many more.
constexpr int FramesAfterSecondBoundary = 60;
// The result screens count their frames in timeLeft.
constexpr int ResultScreenFrames = 120;

void DrawTimeLabel() {
    // Still at the offset of the previous frame: the shake is rolled after it.
    const Vec2 shake = PictureShake();
    DrawFormattedIntWithFont(static_cast<int>(shake.x + 0.0f), static_cast<int>(shake.y + 0.0f),
                             ColorWhite, resources.fontLarge, ColorBlack, "%d", playState.timeLeft);
}

void RollShake() {
    if (playState.shakeOn == 1) {
        // Two draws, x first.
        playState.shakeOffset.x = static_cast<float>(Rand(10) - 5);
        playState.shakeOffset.y = static_cast<float>(Rand(10) - 5);
    } else {
        playState.shakeOffset = {0.0f, 0.0f};
    }
}

void TickSecondClock() {
    if (playState.subSecondFrames != 0) {
        playState.subSecondFrames -= 1;
        return;
    }
    playState.subSecondFrames = FramesAfterSecondBoundary;
    if (playState.invulnSeconds != 0) {
        playState.invulnSeconds -= 1;
    }
    if (playState.timeLeft != 0) {
        playState.timeLeft -= 1;
    }
}

int EndGame(int screen) {
    playState.shakeOffset = {0.0f, 0.0f};
    playState.timeLeft = ResultScreenFrames;
    // Whichever play music ran, both stop and the title music starts over.
    StopSoundHandle(resources.bgmBattle);
    StopSoundHandle(resources.bgmBoss);
    PlaySoundHandle(resources.bgmTitle, PlayLoop);
    return screen;
}

}  // namespace

int UpdatePlay() {
    DrawTimeLabel();
    RollShake();
    EmitterStep();
    CorridorPass();
    if (options.corridorDisplay == 1) {
        DrawCorridor(false);
    }
    LaunchAndRiseBombs();
    if (options.corridorDisplay == 1) {
        DrawCorridor(true);
    }
    FallAndExplodeBombs();
    MovePlayer();
    DrawPlayer();
    DrawPlayerLabels();
    DrawGround(PictureShake(), 610.0f);
    TickSecondClock();
    playState.activeSlots = DensitySlots(options.level, playState.timeLeft);

    // A last hit on the last second still loses the game.
    if (playState.hp == 0) {
        return EndGame(GameOver);
    }
    if (playState.timeLeft == 0) {
        return EndGame(GameClear);
    }
    return Play;
}
