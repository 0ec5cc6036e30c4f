// The pause menu and the mute mark, drawn by the window over the picture and
// never into the game's frame: each is composed in a picture of its own at
// the game's 800 x 600 and scaled with the game's picture. Texts use the
// 16-pixel default font, legible at 1:1.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform.h"
#include "platform/core/raster.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/menu.h"
#include "platform/text/text_render.h"

namespace {

// Shared by the menu and the mute mark. Their areas do not overlap (the panel ends at x 650, the
// mark starts at 724), so neither paints over the other.
Framebuffer overlay;
// Made on first use and kept between draws; it belongs to the renderer remembered beside it.
SDL_Texture* overlayTexture = nullptr;
SDL_Renderer* overlayRenderer = nullptr;

constexpr uint32_t PanelColor = 0x1C2340;
constexpr uint32_t BorderColor = 0x8090D0;
constexpr uint32_t ChosenRowColor = 0x34407A;
constexpr uint32_t ChosenCellColor = 0x5564B4;
constexpr uint32_t TextColor = 0xFFFFFF;
constexpr uint32_t ValueColor = 0xFFE27A;
constexpr uint32_t HintColor = 0xB8C4FF;
constexpr uint32_t WaitingColor = 0xFF9A6A;

// Centred on 800 x 600: 150 pixels are left on either side, 28 above and below.
constexpr SDL_Rect Panel = {150, 28, 500, 544};
constexpr int RowHeight = 22;
constexpr int LabelX = 170;
constexpr int ValueX = 400;
constexpr int KeysX = 350;
constexpr int PadX = 500;
constexpr int CellWidth = 140;

constexpr SDL_Rect MuteMark = {724, 8, 68, 44};

// Indexed by PlayerAction, so the order has to follow that enum.
const char* const ActionLabels[ActionCount] = {
    "Walk left",   "Walk right",  "Duck, fall faster", "Up (title: corridor)",
    "Jump, start", "Walk slowly", "AUTO (title)",      "Pause",
    "Mute"};

// Indexed by SDL's game controller button number, so the order has to follow
// SDL_GameControllerButton.
const char* const PadButtonLabels[] = {
    "A",         "B",    "X",        "Y",        "Back",     "Guide",    "Start",
    "LS",        "RS",   "LB",       "RB",       "pad up",   "pad down", "pad left",
    "pad right", "Misc", "Paddle 1", "Paddle 2", "Paddle 3", "Paddle 4", "Touchpad"};

const char* PadButtonLabel(int32_t button) {
    constexpr int count = static_cast<int>(sizeof PadButtonLabels / sizeof PadButtonLabels[0]);
    return button >= 0 && button < count ? PadButtonLabels[button] : "?";
}

int RowY(int row) {
    // Action rows sit one row and 6 pixels lower, which leaves room for the column headings. Row 7
    // starts at 226 and ends at 248; row 8, the first action, starts at 276 instead of 248.
    return row < RowFirstAction ? 72 + row * RowHeight : 72 + (row + 1) * RowHeight + 6;
}

void Text(int x, int y, const char* text, uint32_t color) {
    RenderText(overlay, DefaultFontHandle, x, y, text, color, color);
}

// The bindings as a short text: the first name and how many more, when the
// whole list is wider than the cell.
std::string BindingsText(const Bindings& bindings, bool pad, bool stick) {
    // The stick counts as an entry ahead of the buttons, though it is not in the bindings.
    std::string text = stick ? "stick" : "";
    std::string first;
    for (int i = 0; i < bindings.count; ++i) {
        const char* name =
            pad ? PadButtonLabel(bindings.codes[i]) : SDL_GetKeyName(bindings.codes[i]);
        // The name is copied into the string at once, since SDL may reuse the buffer behind
        // SDL_GetKeyName on the next call.
        text += text.empty() ? name : std::string(", ") + name;
        // Set in the first round, while the text holds just one name. With the stick it would hold
        // "stick, " too, but then the short form below does not use it.
        first = first.empty() ? text : first;
    }
    if (text.empty()) {
        return "-";
    }
    // The highlight reaches from 4 pixels left of the text to 136 right of it; a limit of 132
    // keeps the same margin of 4 at the right end.
    if (MeasureText(DefaultFontHandle, text.c_str()) > CellWidth - 8) {
        // Entries beyond the one shown: three keys give the first name and "+2", the stick with
        // two buttons gives "stick +2".
        const int more = bindings.count + (stick ? 1 : 0) - 1;
        return (stick ? std::string("stick") : first) + " +" + std::to_string(more);
    }
    return text;
}

void Cell(int x, int y, bool chosen, bool waiting, bool pad, const std::string& text) {
    if (chosen) {
        FillRect(overlay, x - 4, y, x + CellWidth - 4, y + RowHeight, ChosenCellColor);
    }
    if (waiting) {
        Text(x, y + 3, pad ? "press a button..." : "press a key...", WaitingColor);
    } else {
        Text(x, y + 3, text.c_str(), ValueColor);
    }
}

void ComposeMenu(const Menu& menu, const PlayerSettings& settings) {
    // The border is a full rectangle that the panel covers except for 2 pixels at each edge.
    // Together they also wipe what the last drawing left there.
    FillRect(overlay, Panel.x, Panel.y, Panel.x + Panel.w, Panel.y + Panel.h, BorderColor);
    FillRect(overlay, Panel.x + 2, Panel.y + 2, Panel.x + Panel.w - 2, Panel.y + Panel.h - 2,
             PanelColor);
    Text(LabelX, 40, "Paused", TextColor);
    char value[64];
    for (int row = 0; row < RowCount; ++row) {
        const int y = RowY(row);
        const bool chosen = menu.row == row;
        if (chosen) {
            FillRect(overlay, Panel.x + 6, y, Panel.x + Panel.w - 6, y + RowHeight, ChosenRowColor);
        }
        const char* label = "";
        // Emptied for each row, so that a row without a value does not show the one before it.
        value[0] = '\0';
        switch (row) {
            case RowResume:
                label = "Resume";
                break;
            case RowMusic:
            case RowEffects: {
                const int volume = row == RowMusic ? settings.musicVolume : settings.effectsVolume;
                label = row == RowMusic ? "Music volume" : "Effects volume";
                std::snprintf(value, sizeof value, "<  %d %%  >", volume);
                break;
            }
            case RowCalm:
                label = "Calm pictures (C)";
                std::snprintf(value, sizeof value, "%s", settings.calm ? "on" : "off");
                break;
            case RowFullscreen:
                label = "Fullscreen (F11)";
                std::snprintf(value, sizeof value, "%s", settings.fullscreen ? "on" : "off");
                break;
            case RowLanguage:
                label = "Screen texts";
                std::snprintf(value, sizeof value, "%s",
                              settings.language == LanguageEnglish ? "English" : "Japanese");
                break;
            case RowSaveReplay:
                label = "Save the last game's replay (S)";
                break;
            case RowRecords:
                label = "Your records (R)";
                break;
            case RowDefaultKeys:
                label = "Default keys and buttons";
                break;
            case RowQuit:
                label = "Quit the game";
                break;
            default:
                break;
        }
        // Action rows have no case of their own in the switch; they are drawn here with two cells
        // in place of label and value, and skip the common drawing below.
        if (row >= RowFirstAction && row < RowDefaultKeys) {
            const int action = row - RowFirstAction;
            Text(LabelX, y + 3, ActionLabels[action], TextColor);
            // PadBitsFromState sets the direction bits from the stick whatever the bindings say,
            // so the actions up to ActionUp name it too.
            const bool walks = action <= ActionUp;
            Cell(KeysX, y, chosen && menu.column == ColumnKeys,
                 chosen && menu.capturing && menu.column == ColumnKeys, false,
                 BindingsText(settings.keys[action], false, false));
            Cell(PadX, y, chosen && menu.column == ColumnPad,
                 chosen && menu.capturing && menu.column == ColumnPad, true,
                 BindingsText(settings.pad[action], true, walks));
            continue;
        }
        Text(LabelX, y + 3, label, TextColor);
        Text(ValueX, y + 3, value, ValueColor);
    }
    // Puts the headings in the gap that RowY leaves: 276 - 22 = 254, just below the end of row 7
    // at 248.
    const int keysTitleY = RowY(RowFirstAction) - RowHeight;
    Text(LabelX, keysTitleY + 3, "Keys", HintColor);
    Text(KeysX, keysTitleY + 3, "keyboard", HintColor);
    Text(PadX, keysTitleY + 3, "pad", HintColor);

    // How to go on, with the keys the player has.
    const Bindings& pauseKeys = settings.keys[ActionPause];
    const Bindings& pauseButtons = settings.pad[ActionPause];
    std::string goOn;
    if (pauseKeys.count > 0) {
        goOn = SDL_GetKeyName(pauseKeys.codes[0]);
    }
    if (pauseButtons.count > 0) {
        goOn += (goOn.empty() ? "" : " / ") + std::string(PadButtonLabel(pauseButtons.codes[0]));
    }
    // With P and Start bound to pause the line begins "P / Start: resume"; with neither bound it
    // names B alone.
    goOn += goOn.empty() ? "B: resume      Esc: quit" : ": resume      Esc: quit";
    if (menu.capturing) {
        // While capturing, back only ends the wait, so the hint about resuming and quitting is
        // replaced.
        goOn = "Esc (or B): keep what it has";
    }
    Text(LabelX, 528, "Up, down: choose   Left, right: change   Enter / A: take", HintColor);
    Text(LabelX, 550, goOn.c_str(), HintColor);
}

// A loudspeaker, crossed out while muted, with waves while the sound is on.
void ComposeMuteMark(bool muted) {
    const SDL_Rect& m = MuteMark;
    FillRect(overlay, m.x, m.y, m.x + m.w, m.y + m.h, BorderColor);
    FillRect(overlay, m.x + 2, m.y + 2, m.x + m.w - 2, m.y + m.h - 2, PanelColor);
    const int cx = m.x + 10;
    const int cy = m.y + m.h / 2;
    FillRect(overlay, cx, cy - 6, cx + 8, cy + 6, TextColor);
    // The cone has four corners and is made of two triangles that share the diagonal from its
    // upper left to its lower right corner. It starts one pixel inside the box, so no seam shows.
    FillTriangle(overlay, cx + 7, cy - 6, cx + 19, cy - 16, cx + 19, cy + 16, TextColor);
    FillTriangle(overlay, cx + 7, cy - 6, cx + 19, cy + 16, cx + 7, cy + 6, TextColor);
    if (muted) {
        // Two diagonals of 4-pixel squares, one falling and one rising, that cross at (cx + 34,
        // cy).
        for (int i = -8; i <= 8; ++i) {
            FillRect(overlay, cx + 34 + i - 2, cy + i - 2, cx + 34 + i + 2, cy + i + 2, 0xFF5050);
            FillRect(overlay, cx + 34 + i - 2, cy - i - 2, cx + 34 + i + 2, cy - i + 2, 0xFF5050);
        }
    } else {
        // The waves are three upright bars, 8 pixels apart and 10, 20 and 30 pixels high.
        FillRect(overlay, cx + 25, cy - 5, cx + 28, cy + 5, TextColor);
        FillRect(overlay, cx + 33, cy - 10, cx + 36, cy + 10, TextColor);
        FillRect(overlay, cx + 41, cy - 15, cx + 44, cy + 15, TextColor);
    }
}

// Shows the overlay's `part` where that part of the picture is in `place`.
void ShowPart(SDL_Renderer* renderer, const SDL_Rect& place, const SDL_Rect& part) {
    // A texture works only with the renderer that created it, so another renderer needs a new one.
    if (overlayTexture == nullptr || overlayRenderer != renderer) {
        if (overlayTexture != nullptr) {
            SDL_DestroyTexture(overlayTexture);
        }
        overlayTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                           SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight);
        overlayRenderer = renderer;
        // Nothing is shown this time; as the pointer stays null, the next call tries again.
        if (overlayTexture == nullptr) {
            return;
        }
        SDL_SetTextureScaleMode(overlayTexture, SDL_ScaleModeNearest);
    }
    // The source starts at the part's top left pixel, but the pitch is that of the whole overlay,
    // because the part's rows lie a full screen width apart.
    SDL_UpdateTexture(overlayTexture, &part, &overlay.pixels[part.y * ScreenWidth + part.x],
                      ScreenWidth * static_cast<int>(sizeof(uint32_t)));
    // Both edges are scaled and the size is their difference, so rounding cannot shift the far
    // edge. For a picture 900 wide at x 0 the panel runs from 168 to 731, 563 wide; scaling its
    // width alone would give 562.
    const int x1 = place.x + part.x * place.w / ScreenWidth;
    const int y1 = place.y + part.y * place.h / ScreenHeight;
    const int x2 = place.x + (part.x + part.w) * place.w / ScreenWidth;
    const int y2 = place.y + (part.y + part.h) * place.h / ScreenHeight;
    const SDL_Rect shown = {x1, y1, x2 - x1, y2 - y1};
    SDL_RenderCopy(renderer, overlayTexture, &part, &shown);
}

}  // namespace

void DrawPauseMenu(SDL_Renderer* renderer, const SDL_Rect& place, const Menu& menu,
                   const PlayerSettings& settings) {
    // Composed anew on every call, so a changed setting or row shows without any marking of what
    // changed.
    ComposeMenu(menu, settings);
    ShowPart(renderer, place, Panel);
}

void DrawMuteMark(SDL_Renderer* renderer, const SDL_Rect& place, bool muted) {
    ComposeMuteMark(muted);
    ShowPart(renderer, place, MuteMark);
}

// Belongs before the renderer's end: SDL destroys a renderer's textures along with it, and the
// pointer kept here would then be stale. A later draw makes a new texture.
void CloseMenuView() {
    if (overlayTexture != nullptr) {
        SDL_DestroyTexture(overlayTexture);
        overlayTexture = nullptr;
        overlayRenderer = nullptr;
    }
}
