// The only door from the game to the machine: window, drawing, text, sound,
// input, random numbers and the clock. Three backends implement the parts that
// touch the outside world (platform/sdl for the real window, platform/headless
// for the runner and the tests, platform/web for the browser page); drawing,
// text, random numbers and the calls log are shared by all of them.
#pragma once

#include <cstdint>

constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 600;

// Packed 0xRRGGBB; the all-ones value is white.
using Color = uint32_t;
constexpr Color ColorWhite = 0xFFFFFFFFu;
constexpr Color ColorBlack = 0u;

// Uses only the low 8 bits of each component: a component of 256 gives 0.
Color ColorFromRgb(int red, int green, int blue);

// ---- Life cycle -------------------------------------------------------------
// 0 on success, -1 when the window, renderer or input cannot be set up.
int InitPlatform();
void ShutdownPlatform();
// 0 to go on, -1 once the program has been asked to end (and for ever after).
// Does not return while the window is inactive or minimised.
int HandleMessages();
// Shows the framebuffer at its 60 Hz deadline, then waits until the next
// frame should start: as late as still lets it be ready for its own deadline.
void Present();

// ---- How the screen is shown -----------------------------------------------
// Set by the backends (options, menu, page); the game only reads them.
// Calm pictures: no shake of the picture and a steady explosion flash; the
// rules, the random draws and the trace stay the same. Default off.
bool CalmPictures();
void SetCalmPictures(bool on);
// The language of the screen texts. Default Japanese, the game's own texts.
enum ScreenLanguage { LanguageJapanese = 0, LanguageEnglish = 1 };
ScreenLanguage CurrentScreenLanguage();
void SetScreenLanguage(ScreenLanguage language);

// ---- Clock and random numbers ----------------------------------------------
// Milliseconds since start-up, masked to 31 bits.
int MillisecondClock();
// The value start-up seeds the generator with: the clock in the window, the
// --seed value in the headless runner.
uint32_t StartupSeedValue();
// MT19937 with the 1998 reference seeding.
void SeedRandom(uint32_t seed);
// The two values a run seeds the generator with: when the platform starts and
// at start-up (the window takes both from its clock, the runner and the page
// from their seed). A replay records them, and sets them before
// InitPlatform to play the run again.
struct RunSeeds {
    uint32_t platformStart;
    uint32_t startUp;
};
RunSeeds CurrentRunSeeds();
void SetRunSeeds(RunSeeds seeds);
// An integer from 0 to n inclusive: high 32 bits of (next output * (n + 1)).
int Rand(int n);
// Number of Rand draws since program start.
uint64_t RandDrawCount();

// ---- Drawing into the 800 x 600 framebuffer (opaque, clipped) ------------
void ClearScreen();
// Covers (x1, y1) up to but not including (x2, y2).
void DrawFilledBox(int x1, int y1, int x2, int y2, Color color);
// Covers every pixel within distance r of the centre; 2r + 1 across.
void DrawFilledCircle(int cx, int cy, int r, Color color);
// Covers the pixels inside, whatever the winding; shared edges covered once.
void DrawFilledTriangle(int x1, int y1, int x2, int y2, int x3, int y3, Color color);
const uint32_t* FramebufferPixels();

// ---- Fonts and text (UTF-8) --------------------------------------------------
// A handle with the name the calls log gives it; the log names every call,
// also those made with a handle that failed (-1).
struct FontRef {
    int handle;
    const char* logName;
};
// A font handle, or -1 when no face could be found (one line on stderr).
int CreateFontHandle(const char* face, int size, int thickness, int fontType);
// Renders the glyphs of `text` into the font's cache now, so that drawing
// them later rasterizes nothing.
void PreloadGlyphs(int font, const char* text);
// Draws with the font's 1-pixel outline in `edge`. Font -1 draws nothing.
void DrawTextWithFont(int x, int y, const char* text, Color color, FontRef font, Color edge);
// "%d" of value, expanded printf-style into a 2048-byte buffer.
void DrawFormattedIntWithFont(int x, int y, Color color, FontRef font, Color edge,
                              const char* format, int value);
// Width in pixels of the expanded text as drawn; -1 for font -1.
int MeasureFormattedIntWithFont(FontRef font, const char* format, int value);
// The default 16-pixel font: no outline, no antialiasing.
void DrawTextDefaultFont(int x, int y, const char* text, Color color, Color edge);

// ---- Sound ---------------------------------------------------------------------
enum SoundPlayMode { PlayOnce = 0, PlayLoop = 1 };
struct SoundRef {
    int handle;
    const char* logName;
};
// A handle, or -1 when the file cannot be used. The window backend decodes
// the whole file now, names a file it cannot read or decode in one line on
// stderr, and looks for a relative path in the working directory first, then
// in the data directory installed beside the program. The headless backend
// only checks, silently, that the file opens; the page warns on the
// browser's console.
int LoadSoundHandle(const char* path, int voices);
// Always from the start, on the next of the handle's voices in rotation.
// Handle -1 does nothing (the call is still logged).
void PlaySoundHandle(SoundRef sound, SoundPlayMode mode);
// Halts every voice of the handle.
void StopSoundHandle(SoundRef sound);

// ---- Input -----------------------------------------------------------------------
// The input word: keyboard and pad 1 together, a bit set while one of its
// keys or pad inputs is held. The game reads the bits below and ignores the
// others.
using PadBits = uint32_t;
constexpr PadBits BitDown = 0x1;
constexpr PadBits BitLeft = 0x2;
constexpr PadBits BitRight = 0x4;
constexpr PadBits BitUp = 0x8;
constexpr PadBits BitConfirm = 0x10;
constexpr PadBits BitSlow = 0x20;
constexpr PadBits BitAuto = 0x80;
// This frame's input word.
PadBits PollInputWord();
bool EscapeHeld();
