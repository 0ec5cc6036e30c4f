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

// The font names stand for no real face: the platform picks a Japanese
// fixed-pitch one for both.
constexpr const char* LargeFontName = "a";
constexpr const char* HugeFontName = "b";
// Antialiased, with a 1-pixel outline.
constexpr int OutlinedAntialiasedFont = 0x23;

// Each sound with its voices, in the order start-up loads them.
struct SoundFile {
    SoundRef* sound;
    const char* path;
};
const SoundFile SoundFiles[] = {
    {&resources.seExplosion, "BGMandSE/se_sorabeat_explosion06.wav"},
    {&resources.bgmTitle, "BGMandSE/bgm_sorabeat_healing03.mp3"},
    {&resources.bgmBattle, "BGMandSE/game_sorabeat_1_battle34.mp3"},
    {&resources.bgmBoss, "BGMandSE/game_sorabeat_2_boss07.mp3"},
    {&resources.seHit, "BGMandSE/se_sorabeat_battle07.mp3"},
};
constexpr int VoicesPerSound = 3;

void UpdateTrigger(PadBits bits, PadBits bit, int* held, int* trigger) {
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

void UpdateTriggers(PadBits bits) {
    UpdateTrigger(bits, BitConfirm, &triggerHeld.confirm, &triggers.confirmPressed);
    UpdateTrigger(bits, BitLeft, &triggerHeld.left, &triggers.leftPressed);
    UpdateTrigger(bits, BitRight, &triggerHeld.right, &triggers.rightPressed);
}

void ResetRun() {
    playState = {};
    options = {1, 0, 0};
    padBits = 0;
    triggers = {0, 0, 0};
    triggerHeld = {0, 0, 0};
    currentScreen = Title;
}

void StartUp() {
    resources.fontLarge.handle = CreateFontHandle(LargeFontName, 50, 4, OutlinedAntialiasedFont);
    resources.fontHuge.handle = CreateFontHandle(HugeFontName, 160, 9, OutlinedAntialiasedFont);
    PreloadGlyphs(resources.fontLarge.handle, LargeGlyphs);
    PreloadGlyphs(resources.fontHuge.handle, HugeGlyphs);

    for (const SoundFile& file : SoundFiles) {
        file.sound->handle = LoadSoundHandle(file.path, VoicesPerSound);
    }

    currentScreen = Title;
    ResetPlay();
    SeedRandom(StartupSeedValue());
    PlaySoundHandle(resources.bgmTitle, PlayLoop);
}

void UpdateFrame(PadBits bits) {
    ClearScreen();
    padBits = bits;
    UpdateTriggers(padBits);
    const Vec2 shake = PictureShake();
    DrawFilledBox(static_cast<int>(shake.x + 0), static_cast<int>(shake.y + 0),
                  static_cast<int>(shake.x + 800), static_cast<int>(shake.y + 600),
                  ColorFromRgb(107, 198, 255));
    currentScreen = DispatchScreen(currentScreen);
}
