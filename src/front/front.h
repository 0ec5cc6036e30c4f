// The front end: what the player sees and does around the game, the same on
// every platform. The pause menu, the settings in force, the records view,
// the notice at the foot of the picture and the mute and calm marks. It takes
// the player's keys, pad buttons and clicks as plain events from the
// backend, draws into an overlay picture of its own (never the game's
// frame), and leaves what only the platform can do as requests in a plain
// record, which the backend reads and clears.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "front/menu.h"
#include "front/result_card.h"
#include "front/settings.h"
#include "front/texts.h"
#include "platform/core/raster.h"
#include "replay/records.h"

// What the front end asks of the platform; set by the calls below, read and
// cleared (FrontTakeRequests) by the backend.
struct FrontRequests {
    bool quit;
    bool fullscreenChanged;  // go to `fullscreen`
    bool fullscreen;
    bool volumesChanged;     // hear settings.musicVolume / effectsVolume
    bool muteToggled;        // sound off, or on again (FrontState.muted says which)
    bool saveReplay;         // the last finished game's replay, wherever the platform keeps it
    bool saveReplayKey;      // the same by the save key (S): away from play only
    bool storeSettings;      // keep FrontState.storedText (settings.ini, localStorage)
    bool pauseChanged;       // the game stands still or goes on (sound fades)
    bool startDaily;         // today's daily challenge, from the menu
    bool startDailyKey;      // the same by its key (D): on the title only
    bool sendToBoard;        // the last finished game's replay, to settings.board
    bool playReplay;         // FrontState.replayChosen, from the records view
    bool openReplaysFolder;  // FrontState.replaysFolder, shown by the system
};

// The saved replays the records view offers.
constexpr int MaxListedReplays = 5;
struct ListedReplay {
    std::string file;   // its name in the replays folder
    std::string shown;  // the game, as its row says it
};

constexpr int NoticeMilliseconds = 3000;
constexpr int MarkMilliseconds = 1500;

struct FrontState {
    PlayerSettings settings;  // in force
    PlayerSettings kept;      // as stored: the command line's options are not kept
    bool storesSettings;      // this run read (or looked for) stored settings
    std::string storedText;   // what to store, with storeSettings
    bool fullscreenNow;       // as the platform reports it
    bool muted;
    bool paused;
    Menu menu;
    bool recordsOpen;
    bool recordsFromMenu;
    std::vector<std::string> recordsLines;
    std::string replaysFolder;  // "" when replays go nowhere
    // The records view's rows to choose (front/records_choice.h).
    ListedReplay listedReplays[MaxListedReplays];
    int listedCount;
    bool folderRow;
    int recordsRow;
    std::string replayChosen;
    ResultCard resultCard;
    // The daily challenge's date while the session plays it, "" otherwise.
    std::string daily;
    bool fastForwardKey;  // F toggles fastForward (a replay plays)
    bool fastForward;
    bool replayPlays;  // until its end: the REPLAY mark shows
    std::string notice;
    int64_t noticeUntil;
    int64_t muteMarkUntil;
    // The mark of the last toggle (calm, fullscreen, fast playback).
    FrontTextId toggleMark;
    int64_t toggleMarkUntil;
    // The first start's screen (front/first_start.h) and its chosen row.
    bool firstStart;
    int firstStartRow;
    // The platform ends the program on an Escape in play (the desktop).
    bool escapeQuits;
    // confirm_quit's question shows; the game stands still under it.
    bool quitAsking;
    int stickX, stickY;  // -1, 0, 1
    bool onTitle;        // as the loop reports the game's screen
    bool padLast;        // the last key or button pressed was the pad's
    int64_t now;         // milliseconds, as the platform's clock gives them
    // Counts every change of what the overlay shows.
    uint64_t revision;
    FrontRequests requests;
};

// The program's one front end (the tests make their own).
extern FrontState frontEnd;

// A front end with the default settings, storing nothing.
void ResetFront(FrontState* front);

// The platform started again: no pause, no mute, no records view, notice or
// mark; the settings stay.
void RestartFront(FrontState* front);

// ---- Settings ----------------------------------------------------------------
// The stored text, read over the defaults: from now on changes are stored
// (requests.storeSettings). A text of null means nothing was stored yet.
SettingsReading LoadFrontSettings(FrontState* front, const char* storedText);
// The settings in force: the command line's calm and language, set on the
// platform behind the front end's back, and the platform's fullscreen.
const PlayerSettings& FrontSettings(FrontState* front);
// A change of the settings in force (the menu, F11, C): heard, shown and
// stored as its rows say.
void ChangeFrontSettings(FrontState* front, const PlayerSettings& changed);
// The platform's own fullscreen change (the window manager's).
void ReportFullscreen(FrontState* front, bool on);

// ---- Events --------------------------------------------------------------------
// The platform's clock, before the events of a poll: notices and marks expire.
void FrontTick(FrontState* front, int64_t nowMilliseconds);
// The clock's next time at which a notice or mark shown now goes (a
// backend that stops polling while the game stands still wakes then), or 0
// when none will.
int64_t FrontNextChange(const FrontState& front);
// A key went down (a code of key_names.h); `repeat` for the key's own
// repeats, `alt` while Alt is held. True when the front end took it: the
// game's Escape (quit from play) is the only key it leaves.
bool FrontKeyDown(FrontState* front, int32_t code, bool repeat, bool alt);
// A pad button went down (PadButton).
bool FrontPadButton(FrontState* front, int32_t button);
// The left stick moved: axis 0 is x, 1 is y, value -32768..32767.
void FrontStick(FrontState* front, int axis, int value);
// A click or tap at the overlay's coordinates (0..799, 0..599).
void FrontPointer(FrontState* front, int x, int y);
// Pause from outside (the page's pause button): as the pause key.
void FrontTogglePause(FrontState* front);

// ---- Replays and records -------------------------------------------------------
// The records view's lines: the sums of `games`, and where replays go
// (`replaysFolder`, "" when nowhere).
void SetFrontRecords(FrontState* front, const std::vector<GameRecord>& games,
                     const std::string& replaysFolder);
void ShowFrontNotice(FrontState* front, const std::string& text);
// The game just finished is the last of `games`: its card shows over the
// result screen until FollowResultScreen says the screen is gone.
void ShowFrontResult(FrontState* front, const std::vector<GameRecord>& games);
// After each frame: whether the result screen shows.
void FollowResultScreen(FrontState* front, bool onResultScreen);
// A replay plays: F toggles fast playback from now on, and the REPLAY mark
// shows until FrontReplayOver.
void EnableFastForward(FrontState* front);
void FrontReplayOver(FrontState* front);

// ---- State the loop asks for ---------------------------------------------------
// The game stands still under the menu, the records, the first start's
// screen or the question before quitting.
bool FrontStandingStill(const FrontState& front);
FrontRequests FrontTakeRequests(FrontState* front);

// ---- The overlay picture -------------------------------------------------------
// Straight alpha ARGB (0xAARRGGBB), 800 x 600, laid over the game's picture
// at the same scale: the dimming of a paused picture is part of it.
constexpr uint32_t DimAlpha = 128;
// The top of a menu row in the picture.
int MenuRowY(int row);
// Whether anything shows; while nothing does, there is nothing to lay over.
bool FrontOverlayShown(const FrontState& front);
// The title's line on the daily challenge: D starts today's, or, in a
// session that plays one, how.
void DrawDailyPrompt(const FrontState& front, Framebuffer* picture);
// Text as the overlay draws it: opaque over its box.
void DrawOverlayText(Framebuffer* picture, int x, int y, const std::string& text, uint32_t color);
// Draws what shows into `picture` (every pixel).
void DrawFrontOverlay(const FrontState& front, Framebuffer* picture);
