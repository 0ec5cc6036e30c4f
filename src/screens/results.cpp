#include "game_screen.h"
#include "ground.h"
#include "input.h"
#include "platform.h"
#include "play_state.h"
#include "player.h"
#include "resources.h"
#include "screen_texts.h"
#include "screens.h"

namespace {

// timeLeft counts the frames of the screen: 120 when it opens.
constexpr int GameOverCryFrames = 60;
constexpr int GameClearCryFrames = 20;

// The ground and the square where the game ended; the square neither falls
// nor blinks any more.
void DrawFinalScene() {
    DrawGround({0.0f, 0.0f}, 600.0f);
    const Vec2 pos = playState.player.pos;
    DrawFilledBox(static_cast<int>(pos.x), static_cast<int>(pos.y),
                  static_cast<int>(pos.x + PlayerSide), static_cast<int>(pos.y + PlayerSide),
                  ColorBlack);
}

int UpdateResult(int screen, int cryFrames, const char* cry, float cryOffsetX, const char* banner,
                 int bannerX) {
    DrawFinalScene();
    const Vec2 pos = playState.player.pos;
    if (playState.timeLeft <= cryFrames) {
        DrawTextWithFont(static_cast<int>(pos.x - cryOffsetX), static_cast<int>(pos.y - 50.0f), cry,
                         ColorWhite, resources.fontLarge, ColorBlack);
    }
    if (playState.timeLeft <= 0) {
        DrawTextWithFont(bannerX, 100, banner, ColorWhite, resources.fontHuge, ColorBlack);
    }
    // Keeps counting below zero while the screen stays.
    playState.timeLeft -= 1;
    return triggers.confirmPressed == 1 ? Title : screen;
}

}  // namespace

int UpdateGameOver() {
    return UpdateResult(GameOver, GameOverCryFrames, CurrentScreenTexts().gameOverCry, 50.0f,
                        "GAMEOVER", 80);
}

int UpdateGameClear() {
    return UpdateResult(GameClear, GameClearCryFrames, CurrentScreenTexts().gameClearCry, 70.0f,
                        "GAMECLEAR", 30);
}
