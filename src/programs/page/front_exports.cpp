// The front end in the browser page: the exports through which the page's
// script (host.js) hands it the player's keys, pad and clicks and the texts
// the browser keeps, and takes back the overlay picture and what only the
// page can do (fullscreen, sound, storage, downloads). The page's script
// knows no setting, menu row or record rule: it passes events in and does
// what the requests say.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "front/board_words.h"
#include "front/first_start.h"
#include "front/front.h"
#include "front/key_names.h"
#include "front/overlay_shrink.h"
#include "front/settings_merge.h"
#include "page_session.h"
#include "platform.h"
#include "platform/core/pad_dead_zone.h"
#include "platform/core/system_language.h"
#include "platform/web/page.h"
#include "replay/records.h"
#include "replay/replay_file.h"
#include "screens.h"
#include "shell.h"

namespace {

// A key as the game's input word sees it: held, or let go within the frame
// (a tap still counts once), and swallowed when the front end took it or it
// went down while the game stood still.
struct HeldKey {
    int32_t code;
    bool down;
    bool swallowed;
};
constexpr int MaxHeldKeys = 16;

struct PageFront {
    HeldKey keys[MaxHeldKeys];
    int keyCount;
    uint32_t padButtons;  // held, as bits of PadButton
    uint32_t padSwallowed;
    int stickX, stickY;  // -32768..32767
    PadBits stickSwallowed;
    bool reducedMotion;
    // The settings as last stored by any tab: the base of what this tab
    // changed when it stores.
    PlayerSettings stored;
    std::vector<GameRecord> games;
    bool lastGameKept;
    GameRecord lastGame;
    uint64_t overlayRevision;
    bool overlayWasShown;
    bool overlayTaken;
};

PageFront page;
std::string input;
std::string output;
Framebuffer overlay;
// The overlay as the canvas takes it: R, G, B, A per pixel, straight alpha.
uint32_t overlayRgba[ScreenWidth * ScreenHeight];

const char* Out(const std::string& text) {
    output = text;
    return output.c_str();
}

// Calm pictures also when the system asks for reduced motion, never stored.
void FollowReducedMotion() {
    if (page.reducedMotion && !FrontSettings(&frontEnd).calm) {
        SetCalmPictures(true);
    }
}

// A text longer than any settings text is none: the defaults apply.
bool SettingsTextIn(bool hasText) {
    return hasText && input.size() <= static_cast<size_t>(MaxSettingsBytes);
}

PlayerSettings StoredSettings(bool hasText) {
    const PlayerSettings defaults = DefaultPlayerSettings();
    return SettingsTextIn(hasText) ? ReadSettingsText(input, defaults).settings : defaults;
}

void ShowRecords() {
    SetFrontRecords(&frontEnd, page.games, "");
}

HeldKey* FindKey(int32_t code) {
    for (int i = 0; i < page.keyCount; ++i) {
        if (page.keys[i].code == code) {
            return &page.keys[i];
        }
    }
    return nullptr;
}

PadBits StickBits() {
    constexpr int DeadZone = 32767 * PadDeadZonePercent / 100;
    PadBits bits = 0;
    if (std::abs(page.stickY) > DeadZone) {
        bits |= page.stickY > 0 ? BitDown : BitUp;
    }
    if (std::abs(page.stickX) > DeadZone) {
        bits |= page.stickX > 0 ? BitRight : BitLeft;
    }
    return bits;
}

PadBits ActionBit(PlayerAction action) {
    return action == ActionCount ? 0 : ActionBits[action];
}

// The old records' dates and replay names came from the page itself: one
// game's fields are taken when the history reader takes them.
bool ReadableRecord(const GameRecord& game) {
    std::vector<GameRecord> read;
    std::string error;
    return ParseHistory(FormatHistory({game}), &read, &error) && read.size() == 1;
}

bool WholeIn(double value, double low, double high) {
    return std::isfinite(value) && std::floor(value) == value && value >= low && value <= high;
}

// An ARGB pixel as the R, G, B, A bytes of the page's pictures.
uint32_t RgbaBytes(uint32_t p) {
    return (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
}

}  // namespace

extern "C" {

// Room for `size` bytes of text from the page, read by the next call that
// takes text.
PYROSKIP_EXPORT("pyroskip_front_buffer") char* PyroskipFrontBuffer(int size) {
    input.assign(static_cast<size_t>(size < 0 ? 0 : size), '\0');
    return input.data();
}

// ---- Settings ------------------------------------------------------------------
// At start, after pyroskip_start: the stored settings' text in the buffer
// (`hasText` 0: none stored). The lines that did not read ("" when all did).
PYROSKIP_EXPORT("pyroskip_front_start")
const char* PyroskipFrontStart(int hasText, int reducedMotion) {
    page.reducedMotion = reducedMotion != 0;
    const SettingsReading reading =
        LoadFrontSettings(&frontEnd, SettingsTextIn(hasText) ? input.c_str() : nullptr);
    page.stored = frontEnd.kept;
    FollowReducedMotion();
    ShowRecords();
    if (hasText && !SettingsTextIn(hasText)) {
        return Out("all of it (longer than any settings)");
    }
    return Out(reading.badLines > 0 ? BadLinesText(reading) : "");
}

// No settings stored yet and a plain address: the first start's screen, in
// the language of the browser's first language tag (in the buffer).
PYROSKIP_EXPORT("pyroskip_front_first_start") void PyroskipFrontFirstStart() {
    BeginFirstStart(&frontEnd, LanguageOfLocaleName(input.c_str()));
}

PYROSKIP_EXPORT("pyroskip_front_reduced_motion") void PyroskipFrontReducedMotion(int on) {
    page.reducedMotion = on != 0;
    if (!page.reducedMotion) {
        SetCalmPictures(frontEnd.kept.calm);
    }
    FollowReducedMotion();
}

// Another tab stored the settings in the buffer: they are this tab's too.
PYROSKIP_EXPORT("pyroskip_front_settings_stored") void PyroskipFrontSettingsStored(int hasText) {
    const PlayerSettings before = frontEnd.kept;
    const PlayerSettings now = StoredSettings(hasText);
    PlayerSettings settings = FrontSettings(&frontEnd);
    KeepChanges(before, now, &settings);
    frontEnd.kept = now;
    page.stored = now;
    ChangeFrontSettings(&frontEnd, settings);
    // Already stored, by the other tab.
    frontEnd.kept = now;
    frontEnd.requests.storeSettings = false;
    FollowReducedMotion();
}

// With a request to store: the text stored now in the buffer; the text to
// store instead, with only what this tab changed changed in it.
PYROSKIP_EXPORT("pyroskip_front_settings_to_store")
const char* PyroskipFrontSettingsToStore(int hasText) {
    const PlayerSettings merged =
        MergeSettings(page.stored, frontEnd.kept, StoredSettings(hasText));
    frontEnd.kept = merged;
    page.stored = merged;
    return Out(SettingsText(merged));
}

// The settings in force, as the settings text writes them (for the tests).
PYROSKIP_EXPORT("pyroskip_front_settings_text") const char* PyroskipFrontSettingsText() {
    return Out(SettingsText(FrontSettings(&frontEnd)));
}

// ---- Events --------------------------------------------------------------------
// A key down (1) or up (0), named by KeyboardEvent.code in the buffer: 1
// when the front end took it, 2 when it is one of the game's keys, 0 when
// it means nothing here (the page leaves it to the browser).
PYROSKIP_EXPORT("pyroskip_front_key") int PyroskipFrontKey(int down, int repeat, int alt) {
    const int32_t code = KeyFromPageCode(input.c_str());
    if (code == KeyUnknown) {
        return 0;
    }
    HeldKey* held = FindKey(code);
    if (down == 0) {
        if (held != nullptr) {
            held->down = false;
        }
        return 0;
    }
    const bool still = FrontStandingStill(frontEnd);
    const bool taken = FrontKeyDown(&frontEnd, code, repeat != 0, alt != 0);
    const bool swallowed = taken || still || FrontStandingStill(frontEnd);
    if (held == nullptr && page.keyCount < MaxHeldKeys) {
        held = &page.keys[page.keyCount++];
        *held = {code, true, swallowed};
    } else if (held != nullptr && !held->down) {
        *held = {code, true, swallowed};
    }
    if (taken) {
        return 1;
    }
    const bool gameKey = BoundAction(FrontSettings(&frontEnd).keys, code) != ActionCount ||
                         code == KeyLeft || code == KeyRight || code == KeyUp || code == KeyDown ||
                         code == KeySpace;
    return gameKey ? 2 : 0;
}

// The page lost the keyboard: keys let go meanwhile send no key up.
PYROSKIP_EXPORT("pyroskip_front_keys_lost") void PyroskipFrontKeysLost() {
    page.keyCount = 0;
}

// Once a frame of the display: the clock, and the first pad's buttons (bit i
// for the standard mapping's button i) and its left stick (-32768..32767).
PYROSKIP_EXPORT("pyroskip_front_poll")
void PyroskipFrontPoll(double nowMs, uint32_t standardButtons, int stickX, int stickY) {
    FrontTick(&frontEnd, static_cast<int64_t>(nowMs));
    uint32_t buttons = 0;
    for (int i = 0; i < 32; ++i) {
        const int32_t button = PadButtonFromStandardIndex(i);
        if ((standardButtons >> i & 1u) != 0 && button != PadInvalid) {
            buttons |= 1u << button;
        }
    }
    const uint32_t pressed = buttons & ~page.padButtons;
    page.padButtons = buttons;
    page.padSwallowed &= buttons;
    for (int32_t button = 0; button < PadButtonCount; ++button) {
        if ((pressed >> button & 1u) == 0) {
            continue;
        }
        const bool still = FrontStandingStill(frontEnd);
        if (FrontPadButton(&frontEnd, button) || still || FrontStandingStill(frontEnd)) {
            page.padSwallowed |= 1u << button;
        }
    }
    if (stickX != page.stickX) {
        page.stickX = stickX;
        FrontStick(&frontEnd, 0, stickX);
    }
    if (stickY != page.stickY) {
        page.stickY = stickY;
        FrontStick(&frontEnd, 1, stickY);
    }
    page.stickSwallowed =
        FrontStandingStill(frontEnd) ? StickBits() : page.stickSwallowed & StickBits();
}

// The clock alone, while the page polls nothing (the game stands still with
// no pad): milliseconds until a notice or mark shown goes, -1 when none will.
PYROSKIP_EXPORT("pyroskip_front_clock") double PyroskipFrontClock(double nowMs) {
    FrontTick(&frontEnd, static_cast<int64_t>(nowMs));
    const int64_t next = FrontNextChange(frontEnd);
    return next == 0 ? -1.0 : static_cast<double>(next - frontEnd.now);
}

// A click or touch on the picture, in its own pixels (0..799, 0..599).
PYROSKIP_EXPORT("pyroskip_front_pointer") void PyroskipFrontPointer(int x, int y) {
    FrontPointer(&frontEnd, x, y);
}

// The page's own buttons.
PYROSKIP_EXPORT("pyroskip_front_toggle_pause") void PyroskipFrontTogglePause() {
    FrontTogglePause(&frontEnd);
}

PYROSKIP_EXPORT("pyroskip_front_toggle_calm") void PyroskipFrontToggleCalm() {
    PlayerSettings settings = FrontSettings(&frontEnd);
    settings.calm = !settings.calm;
    page.reducedMotion = page.reducedMotion && settings.calm;
    ChangeFrontSettings(&frontEnd, settings);
}

PYROSKIP_EXPORT("pyroskip_front_toggle_mute") void PyroskipFrontToggleMute() {
    const Bindings& mute = FrontSettings(&frontEnd).keys[ActionMute];
    if (mute.count > 0 && !FrontStandingStill(frontEnd)) {
        FrontKeyDown(&frontEnd, mute.codes[0], false, false);
        return;
    }
    frontEnd.muted = !frontEnd.muted;
    frontEnd.requests.muteToggled = true;
    ++frontEnd.revision;
}

// The browser entered or left fullscreen.
PYROSKIP_EXPORT("pyroskip_front_report_fullscreen") void PyroskipFrontReportFullscreen(int on) {
    ReportFullscreen(&frontEnd, on != 0);
}

// A line for the player at the foot of the picture (the buffer's text).
PYROSKIP_EXPORT("pyroskip_front_notice") void PyroskipFrontNotice() {
    ShowFrontNotice(&frontEnd, input);
}

// ---- What the page is asked to do -------------------------------------------
// The requests since the last call, as bits: 1 quit, 2 fullscreen, 4
// volumes, 8 mute, 16 save the replay, 32 store the settings, 64 the game
// stands still or goes on, 128 the daily challenge (the menu's at any time,
// its key on the title), 256 send the last game to the board.
PYROSKIP_EXPORT("pyroskip_front_requests") int PyroskipFrontRequests() {
    FollowReducedMotion();
    const FrontRequests r = FrontTakeRequests(&frontEnd);
    const bool daily = r.startDaily || (r.startDailyKey && currentScreen == Title);
    return (r.quit ? 1 : 0) | (r.fullscreenChanged ? 2 : 0) | (r.volumesChanged ? 4 : 0) |
           (r.muteToggled ? 8 : 0) | (r.saveReplay || r.saveReplayKey ? 16 : 0) |
           (r.storeSettings ? 32 : 0) | (r.pauseChanged ? 64 : 0) | (daily ? 128 : 0) |
           (r.sendToBoard ? 256 : 0);
}

// The page's game starts again on the daily challenge of the buffer's date
// (the page's UTC date, or a test's): "" when it did, else why not.
PYROSKIP_EXPORT("pyroskip_daily_start") const char* PyroskipDailyStart() {
    return Out(PageStartDaily(input));
}

// Where the page sends the last game for the board (its replay is
// pyroskip_kept_replay's): the board's runs URL with the player's name, or
// "" with a notice that says why nothing is sent.
PYROSKIP_EXPORT("pyroskip_board_url") const char* PyroskipBoardUrl() {
    const std::string replay = PageKeptReplay();
    if (replay.empty()) {
        ShowFrontNotice(&frontEnd, "No finished game to send yet");
        return Out("");
    }
    const PlayerSettings& settings = FrontSettings(&frontEnd);
    std::string url;
    const std::string problem = BoardRunsUrl(settings.board, settings.name, &url);
    if (!problem.empty()) {
        ShowFrontNotice(&frontEnd, problem);
        return Out("");
    }
    ShowFrontNotice(&frontEnd, "Sending to the board...");
    return Out(url);
}

// The board's answer to the page's fetch (its body in the buffer; status 0:
// no answer, the buffer says why), as the notice words it.
PYROSKIP_EXPORT("pyroskip_board_answer") void PyroskipBoardAnswer(int status) {
    ShowFrontNotice(&frontEnd, BoardAnswerLine(status, input));
}

PYROSKIP_EXPORT("pyroskip_front_fullscreen") int PyroskipFrontFullscreen() {
    return frontEnd.requests.fullscreen || FrontSettings(&frontEnd).fullscreen ? 1 : 0;
}

// 0 the music's, 1 the effects' volume, in percent.
PYROSKIP_EXPORT("pyroskip_front_volume") int PyroskipFrontVolume(int which) {
    const PlayerSettings& settings = FrontSettings(&frontEnd);
    return which == 0 ? settings.musicVolume : settings.effectsVolume;
}

PYROSKIP_EXPORT("pyroskip_front_muted") int PyroskipFrontMuted() {
    return frontEnd.muted ? 1 : 0;
}

PYROSKIP_EXPORT("pyroskip_front_calm") int PyroskipFrontCalm() {
    return CalmPictures() ? 1 : 0;
}

// The game stands still under the menu or the records.
PYROSKIP_EXPORT("pyroskip_front_standing_still") int PyroskipFrontStandingStill() {
    return FrontStandingStill(frontEnd) ? 1 : 0;
}

// Playing a replay: F plays it faster.
PYROSKIP_EXPORT("pyroskip_front_watching") void PyroskipFrontWatching() {
    EnableFastForward(&frontEnd);
}

PYROSKIP_EXPORT("pyroskip_front_fast") int PyroskipFrontFast() {
    return frontEnd.fastForward ? 1 : 0;
}

// The input word of the next game frame, from the keys, the pad and its
// stick as the settings bind them; a tap is used up.
PYROSKIP_EXPORT("pyroskip_input_word") uint32_t PyroskipInputWord() {
    const PlayerSettings& settings = FrontSettings(&frontEnd);
    PadBits bits = StickBits() & ~page.stickSwallowed;
    int kept = 0;
    for (int i = 0; i < page.keyCount; ++i) {
        const HeldKey key = page.keys[i];
        if (!key.swallowed) {
            bits |= ActionBit(BoundAction(settings.keys, key.code));
        }
        if (key.down) {
            page.keys[kept++] = key;
        }
    }
    page.keyCount = kept;
    for (int32_t button = 0; button < PadButtonCount; ++button) {
        if (((page.padButtons & ~page.padSwallowed) >> button & 1u) != 0) {
            bits |= ActionBit(BoundAction(settings.pad, button));
        }
    }
    return bits;
}

// ---- The overlay -----------------------------------------------------------------
// Draws the overlay when what it shows changed: 1 then (the pixels are new),
// else 0.
PYROSKIP_EXPORT("pyroskip_take_overlay") int PyroskipTakeOverlay() {
    const bool shown = FrontOverlayShown(frontEnd);
    if (page.overlayTaken && frontEnd.revision == page.overlayRevision &&
        shown == page.overlayWasShown) {
        return 0;
    }
    page.overlayTaken = true;
    page.overlayRevision = frontEnd.revision;
    page.overlayWasShown = shown;
    if (!shown) {
        for (uint32_t& p : overlayRgba) {
            p = 0;
        }
        return 1;
    }
    DrawFrontOverlay(frontEnd, &overlay);
    for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) {
        overlayRgba[i] = RgbaBytes(overlay.pixels[i]);
    }
    return 1;
}

PYROSKIP_EXPORT("pyroskip_overlay_pixels") const uint32_t* PyroskipOverlayPixels() {
    return overlayRgba;
}

// The overlay as last taken, averaged down to width x height (each at most
// 800 x 600) for a picture shown smaller: RGBA bytes, or null for another
// size.
PYROSKIP_EXPORT("pyroskip_overlay_shrunk")
const uint32_t* PyroskipOverlayShrunk(int width, int height) {
    static uint32_t shrunk[ScreenWidth * ScreenHeight];
    if (width < 1 || width > ScreenWidth || height < 1 || height > ScreenHeight) {
        return nullptr;
    }
    ShrinkOverlay(overlay, width, height, shrunk);
    for (int i = 0; i < width * height; ++i) {
        shrunk[i] = RgbaBytes(shrunk[i]);
    }
    return shrunk;
}

PYROSKIP_EXPORT("pyroskip_overlay_shown") int PyroskipOverlayShown() {
    return page.overlayWasShown ? 1 : 0;
}

// ---- Records and replays -----------------------------------------------------
// The stored history's text in the buffer (`hasText` 0: none): 1 when it
// reads, else 0 (the records start afresh; the page keeps the text aside
// before it stores another).
PYROSKIP_EXPORT("pyroskip_records_in") int PyroskipRecordsIn(int hasText) {
    std::vector<GameRecord> games;
    std::string error;
    const bool read = !hasText || ParseHistory(input, &games, &error);
    page.games = read ? games : std::vector<GameRecord>{};
    ShowRecords();
    return read ? 1 : 0;
}

// One game of the records an older page kept, its date and replay name as
// two lines in the buffer: 1 when it is a game this game could have kept.
PYROSKIP_EXPORT("pyroskip_records_old_game")
int PyroskipRecordsOldGame(double level, int autoMode, int won, double tenths, double hits) {
    const size_t end = input.find('\n');
    if (end == std::string::npos || !WholeIn(level, 1, RecordLevels) || !WholeIn(tenths, 0, 1e9) ||
        !WholeIn(hits, 0, 1e9)) {
        return 0;
    }
    const GameRecord game{
        input.substr(0, end),     static_cast<int>(level), autoMode != 0,        won != 0,
        static_cast<int>(tenths), static_cast<int>(hits),  input.substr(end + 1)};
    if (!ReadableRecord(game)) {
        return 0;
    }
    page.games.push_back(game);
    ShowRecords();
    return 1;
}

// The game just finished, at the local time given, joins the records (read
// afresh just before, so that another tab's games stay).
PYROSKIP_EXPORT("pyroskip_records_add")
void PyroskipRecordsAdd(int year, int month, int day, int hour, int minute, int second) {
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour,
                  minute, second);
    GameRecord game;
    if (!PageLastGame(date, &game)) {
        return;
    }
    page.lastGame = game;
    page.lastGameKept = true;
    page.games.push_back(game);
    ShowRecords();
    ShowFrontResult(&frontEnd, page.games);
}

// The records as the history text stores them.
PYROSKIP_EXPORT("pyroskip_records_text") const char* PyroskipRecordsText() {
    return Out(FormatHistory(page.games));
}

// Names the last finished game's replay in the records (read afresh just
// before): the replay's file name, "" when no game finished yet.
PYROSKIP_EXPORT("pyroskip_records_save_replay") const char* PyroskipRecordsSaveReplay() {
    if (!page.lastGameKept) {
        return Out("");
    }
    if (page.lastGame.replay.empty()) {
        page.lastGame.replay = ReplayFileName(page.lastGame);
    }
    for (size_t i = page.games.size(); i-- > 0;) {
        GameRecord& game = page.games[i];
        if (game.date == page.lastGame.date && game.level == page.lastGame.level &&
            game.autoMode == page.lastGame.autoMode && game.won == page.lastGame.won &&
            game.tenths == page.lastGame.tenths && game.hits == page.lastGame.hits) {
            game.replay = page.lastGame.replay;
            break;
        }
    }
    ShowRecords();
    return Out(page.lastGame.replay);
}

// The records view's lines, one a line.
PYROSKIP_EXPORT("pyroskip_records_lines") const char* PyroskipRecordsLines() {
    std::string text;
    for (const std::string& line : RecordsLines(page.games)) {
        text += line + "\n";
    }
    return Out(text);
}

// The saved replays the records point to, one name a line.
PYROSKIP_EXPORT("pyroskip_records_replays") const char* PyroskipRecordsReplays() {
    LevelRecords levels[RecordLevels];
    SumRecords(page.games, levels);
    std::string text;
    for (const LevelRecords& level : levels) {
        for (const int index : {level.bestSurvival, level.fewestHits}) {
            if (index >= 0 && !page.games[static_cast<size_t>(index)].replay.empty()) {
                text += page.games[static_cast<size_t>(index)].replay + "\n";
            }
        }
    }
    return Out(text);
}

// Why a file of `bytes` bytes is no replay before it is read, "" if it may be.
PYROSKIP_EXPORT("pyroskip_replay_size_problem")
const char* PyroskipReplaySizeProblem(double bytes) {
    if (bytes > static_cast<double>(MaxReplayBytes)) {
        return Out("longer than " + std::to_string(MaxReplayBytes >> 20) +
                   " MiB, too long for a replay");
    }
    return Out("");
}

}  // extern "C"
