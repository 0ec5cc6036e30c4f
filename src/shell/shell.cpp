#include "shell.h"

#include "play_frame.h"
#include "play_state.h"
#include "screens.h"

TriggerHeld triggerHeld = {0, 0, 0};
int currentScreen = Title;

namespace {

// Every character the game ever draws in each of its two fonts, rendered
// once at start-up so that no glyph is rasterized during play.
const char* const LargeGlyphs =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
    "abcdefghijklmnopqrstuvwxyz{|}~"
    "押してスタートレベル（～）←→安地表示↑↓：ありなしぐはっやったー";
// The huge font shows only the title and the two banners; its glyphs are the
// slowest to make, so it gets no others.
const char* const HugeGlyphs = "PyroskipGAMEOVERCL";

const char* const SoundPaths[] = {
    "BGMandSE/se_sorabeat_explosion06.wav",  "BGMandSE/bgm_sorabeat_healing03.mp3",
    "BGMandSE/game_sorabeat_1_battle34.mp3", "BGMandSE/game_sorabeat_2_boss07.mp3",
    "BGMandSE/se_sorabeat_battle07.mp3",
};

void UpdateTrigger(uint32_t bits, uint32_t bit, int* held, int* trigger) {
    if ((bits & bit) == 0) {
        *trigger = 0;
        *held = 0;
    } else if (*held == 0) {
        *trigger = 1;
        *held = 1;
    } else {
        *trigger = 0;
    }
}

int DispatchScreen(int screen) {
    switch (screen) {
        case Title:
            return UpdateTitle();
        case Play:
            return UpdatePlay();
        case GameOver:
            return UpdateGameOver();
        case GameClear:
            return UpdateGameClear();
        default:
            return screen;
    }
}

}  // namespace

void UpdateTriggers(uint32_t bits) {
    UpdateTrigger(bits, BitConfirm, &triggerHeld.confirm, &triggers.confirmPressed);
    UpdateTrigger(bits, BitLeft, &triggerHeld.left, &triggers.leftPressed);
    UpdateTrigger(bits, BitRight, &triggerHeld.right, &triggers.rightPressed);
}

void StartUp() {
    resources.fontLarge.handle = CreateFontHandle("a", 50, 4, 0x23);
    resources.fontHuge.handle = CreateFontHandle("b", 160, 9, 0x23);
    PreloadGlyphs(resources.fontLarge.handle, LargeGlyphs);
    PreloadGlyphs(resources.fontHuge.handle, HugeGlyphs);

    resources.seExplosion.handle = LoadSoundHandle(SoundPaths[0], 3);
    resources.bgmTitle.handle = LoadSoundHandle(SoundPaths[1], 3);
    resources.bgmBattle.handle = LoadSoundHandle(SoundPaths[2], 3);
    resources.bgmBoss.handle = LoadSoundHandle(SoundPaths[3], 3);
    resources.seHit.handle = LoadSoundHandle(SoundPaths[4], 3);

    currentScreen = Title;
    ResetPlay();
    SeedRandom(StartupSeedValue());
    PlaySoundHandle(resources.bgmTitle, PlayLoop);
}

void DrawFrame(uint32_t bits) {
    ClearScreen();
    padBits = bits;
    UpdateTriggers(padBits);
    const Vec2 shake = playState.shakeOffset;
    DrawFilledBox(static_cast<int>(shake.x + 0), static_cast<int>(shake.y + 0),
                  static_cast<int>(shake.x + 800), static_cast<int>(shake.y + 600),
                  ColorFromRgb(107, 198, 255));
    currentScreen = DispatchScreen(currentScreen);
}

bool RunFrame() {
    if (EscapeHeld()) {
        return false;
    }
    // Polling draws nothing, so taking the input before the clear changes no pixel.
    DrawFrame(PollPadBits());
    Present();
    return true;
}

int RunGame() {
    if (InitPlatform() != 0) {
        return -1;
    }
    StartUp();
    if (HandleMessages() == 0) {
        while (RunFrame() && HandleMessages() == 0) {
        }
    }
    ShutdownPlatform();
    return 0;
}
