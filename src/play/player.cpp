#include "player.h"

#include "ground.h"
#include "input.h"
#include "platform.h"
#include "play_state.h"
#include "resources.h"

namespace {

// The highest y and x of the square's top-left corner: standing on the
// ground, at the right edge of the screen.
constexpr float GroundY = GroundLine - PlayerSide;
constexpr float RightEdgeX = ScreenWidth - PlayerSide;
constexpr float WalkStep = 7.5f;
constexpr float JumpSpeed = -35.0f;
constexpr float PlayerGravity = 2.0f;
constexpr float DiveGravity = 5.0f;
// Ordinary gravity stops adding once the fall is this fast; diving has no limit.
constexpr float FallSpeedLimit = 12.0f;
constexpr float DuckDrop = 20.0f;

bool Held(PadBits bit) {
    return (padBits & bit) != 0;
}

}  // namespace

void MovePlayer() {
    Player& p = playState.player;

    const float pace = Held(BitSlow) ? 1.0f : 2.0f;
    float dx = 0.0f;
    if (Held(BitLeft)) {
        dx = -WalkStep * pace;
    } else if (Held(BitRight)) {
        dx = WalkStep * pace;
    }

    float vy = 0.0f;
    float baseY = 0.0f;
    if (p.pos.y >= GroundY) {
        // Only a frame that starts on the ground can take off.
        p.acc.y = 0.0f;
        vy = 0.0f;
        baseY = GroundY;
        if (triggers.confirmPressed == 1) {
            vy = JumpSpeed;
        }
    } else {
        vy = p.vel.y;
        p.acc.y = PlayerGravity;
        if (vy > FallSpeedLimit) {
            p.acc.y = 0.0f;
        }
        if (Held(BitDown)) {
            p.acc.y = DiveGravity;
        }
        baseY = p.pos.y;
    }

    p.vel.x = p.acc.x + dx;
    p.vel.y = vy + p.acc.y;
    p.pos.x += p.vel.x;
    p.pos.y = baseY + p.vel.y;

    if (p.pos.x < 0.0f) {
        p.pos.x = 0.0f;
    } else if (p.pos.x > RightEdgeX) {
        p.pos.x = RightEdgeX;
    }
    if (p.pos.y > GroundY) {
        p.pos.y = GroundY;
    }
}

void DrawPlayer() {
    // The blink spends a random number only while the player is invulnerable.
    if (playState.invulnSeconds != 0 && Rand(1) == 0) {
        return;
    }
    const Vec2 pos = playState.player.pos;
    const Vec2 shake = PictureShake();
    const float duck = Held(BitDown) ? DuckDrop : 0.0f;
    DrawFilledBox(static_cast<int>(pos.x + shake.x), static_cast<int>(duck + pos.y + shake.y),
                  static_cast<int>(pos.x + shake.x + PlayerSide),
                  static_cast<int>(pos.y + shake.y + PlayerSide), ColorBlack);
}

void DrawPlayerLabels() {
    const Vec2 pos = playState.player.pos;
    const Vec2 shake = PictureShake();
    const FontRef large = resources.fontLarge;
    const int hp = playState.hp;

    const int width = MeasureFormattedIntWithFont(large, "%d", hp);
    const int lx =
        static_cast<int>((pos.x + PlayerCentreOffset + shake.x) - static_cast<float>(width / 2));
    const Color color = hp == 1 ? ColorFromRgb(255, 0, 0) : ColorWhite;
    DrawFormattedIntWithFont(lx, static_cast<int>(pos.y - 50.0f + shake.y), color, large,
                             ColorBlack, "%d", hp);
    if (options.autoMode == 1) {
        DrawTextWithFont(lx, static_cast<int>(pos.y + shake.y), "A", ColorWhite, large, ColorBlack);
    }
}
