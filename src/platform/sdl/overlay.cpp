// The records view and the notices, drawn with the default font into a
// picture of their own, which goes up to a texture only when its text
// changes and is laid over the game's picture at the same scale.
#include "platform/sdl/overlay.h"

#include "platform.h"
#include "platform/core/raster.h"
#include "platform/text/text_render.h"

namespace {

constexpr int LineHeight = 22;
constexpr int PanelX = 40;
constexpr int PanelY = 60;
constexpr int PanelWidth = ScreenWidth - 2 * PanelX;
constexpr int PanelHeight = ScreenHeight - 2 * PanelY;
constexpr int NoticeY = ScreenHeight - 40;
constexpr int NoticeHeight = 30;
constexpr Uint32 NoticeMilliseconds = 3000;
constexpr uint32_t PanelColor = 0x202830;
constexpr uint32_t TextColor = 0xFFFFFF;
constexpr uint32_t TitleColor = 0xFFD040;

// The one state behind all the functions here. Keys and setters change it and mark it dirty where
// the picture is affected; DrawOverlay brings picture and texture up to date.
struct Overlay {
    std::vector<std::string> records;
    bool recordsOpen;
    std::string notice;
    Uint32 noticeUntil;
    // Whether the notice was visible at the last DrawOverlay; OverlayChanged compares against it.
    bool noticeShown;
    bool saveRequested;
    bool fastForwardKey;
    bool fastForward;
    bool dirty;  // the picture below needs drawing again
    void (*saveReplay)();
    SDL_Texture* texture;
    // The renderer the texture was made with, since a texture works only with its own renderer.
    SDL_Renderer* textureOwner;
};

Overlay overlay = {};
// Static: two megabytes are too many for the stack.
Framebuffer picture;

// SDL_TICKS_PASSED compares by signed difference, so the check also holds when the tick counter
// wraps round.
bool NoticeVisible() {
    return !overlay.notice.empty() && !SDL_TICKS_PASSED(SDL_GetTicks(), overlay.noticeUntil);
}

void DrawText(int x, int y, const std::string& text, uint32_t color) {
    RenderText(picture, DefaultFontHandle, x, y, text.c_str(), color, 0);
}

void Redraw() {
    FillRect(picture, 0, 0, ScreenWidth, ScreenHeight, 0);
    if (overlay.recordsOpen) {
        FillRect(picture, PanelX, PanelY, PanelX + PanelWidth, PanelY + PanelHeight, PanelColor);
        DrawText(PanelX + 20, PanelY + 16, "Your records (R closes)", TitleColor);
        int y = PanelY + 16 + 2 * LineHeight;
        for (const std::string& line : overlay.records) {
            // Lines that would cross the panel's foot are left out: with 800 x 600 they start at y
            // = 120 and the panel ends at 540, so 19 lines fit, the last at 516.
            if (y + LineHeight > PanelY + PanelHeight) {
                break;
            }
            DrawText(PanelX + 20, y, line, TextColor);
            y += LineHeight;
        }
    }
    if (NoticeVisible()) {
        FillRect(picture, 0, NoticeY, ScreenWidth, NoticeY + NoticeHeight, PanelColor);
        DrawText(12, NoticeY + 6, overlay.notice, TextColor);
    }
    overlay.dirty = false;
}

// Makes the texture on first use and again when the renderer has changed. A new texture holds no
// picture yet, hence the dirty mark. After a failure the texture is null, so the next draw tries
// again.
bool EnsureTexture(SDL_Renderer* renderer) {
    if (overlay.texture != nullptr && overlay.textureOwner == renderer) {
        return true;
    }
    if (overlay.texture != nullptr) {
        SDL_DestroyTexture(overlay.texture);
    }
    overlay.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                        SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight);
    overlay.textureOwner = renderer;
    overlay.dirty = true;
    return overlay.texture != nullptr;
}

// A part of the overlay's picture over the same part of the game's.
void CopyPart(SDL_Renderer* renderer, const SDL_Rect& place, const SDL_Rect& part) {
    // Multiplied before dividing, to lose no more than the last fraction: at a place of 1600 x
    // 1200, the notice's y of 560 becomes 560 * 1200 / 600 = 1120.
    const SDL_Rect to = {place.x + part.x * place.w / ScreenWidth,
                         place.y + part.y * place.h / ScreenHeight, part.w * place.w / ScreenWidth,
                         part.h * place.h / ScreenHeight};
    SDL_RenderCopy(renderer, overlay.texture, &part, &to);
}

}  // namespace

void SetRecordsLines(const std::vector<std::string>& lines) {
    overlay.records = lines;
    overlay.dirty = true;
}

// Replaces a notice still showing and starts its time afresh.
void ShowNotice(const std::string& text) {
    overlay.notice = text;
    overlay.noticeUntil = SDL_GetTicks() + NoticeMilliseconds;
    overlay.dirty = true;
}

// Reading clears the request, so several presses between two calls count as one.
bool TakeSaveRequest() {
    const bool asked = overlay.saveRequested;
    overlay.saveRequested = false;
    return asked;
}

bool FastForward() {
    return overlay.fastForward;
}

void EnableFastForward() {
    overlay.fastForwardKey = true;
}

// F is reported as unhandled until EnableFastForward has been called.
bool HandleOverlayKey(SDL_Keycode key) {
    if (key == SDLK_r) {
        overlay.recordsOpen = !overlay.recordsOpen;
        overlay.dirty = true;
        return true;
    }
    if (key == SDLK_s) {
        overlay.saveRequested = true;
        return true;
    }
    if (key == SDLK_f && overlay.fastForwardKey) {
        overlay.fastForward = !overlay.fastForward;
        return true;
    }
    return false;
}

bool RecordsViewOpen() {
    return overlay.recordsOpen;
}

void OpenRecordsView() {
    overlay.recordsOpen = true;
    overlay.dirty = true;
}

void SetReplaySaver(void (*save)()) {
    overlay.saveReplay = save;
}

// Runs the saver at once, unlike the S key, which only leaves a request for TakeSaveRequest.
void SaveReplayNow() {
    if (overlay.saveReplay != nullptr) {
        overlay.saveReplay();
    } else {
        ShowNotice("No finished game to save");
    }
}

void CloseRecordsView() {
    overlay.recordsOpen = false;
    overlay.dirty = true;
}

void DrawOverlay(SDL_Renderer* renderer, const SDL_Rect& place) {
    const bool notice = NoticeVisible();
    // Noted before the early return, so that a notice that has run out stops counting as a change.
    overlay.noticeShown = notice;
    if (!overlay.recordsOpen && !notice) {
        return;
    }
    if (!EnsureTexture(renderer)) {
        return;
    }
    if (overlay.dirty) {
        Redraw();
        SDL_UpdateTexture(overlay.texture, nullptr, picture.pixels,
                          ScreenWidth * static_cast<int>(sizeof(uint32_t)));
    }
    // Only the parts in use are copied. An expired notice may still stand in the picture, but it
    // is no longer laid over the game. The black at half opacity dims the game behind the panel.
    if (overlay.recordsOpen) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 128);
        SDL_RenderFillRect(renderer, &place);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        CopyPart(renderer, place, {PanelX, PanelY, PanelWidth, PanelHeight});
    }
    if (notice) {
        CopyPart(renderer, place, {0, NoticeY, ScreenWidth, NoticeHeight});
    }
}

// Stays true until DrawOverlay has run. The dirty mark counts only while something is visible,
// because DrawOverlay leaves it set when there is nothing to draw.
bool OverlayChanged() {
    const bool visible = overlay.recordsOpen || NoticeVisible();
    return (visible && overlay.dirty) || NoticeVisible() != overlay.noticeShown;
}

// Call it while the renderer still exists, as destroying a renderer frees its textures too. A
// later DrawOverlay makes a new texture.
void CloseOverlay() {
    if (overlay.texture != nullptr) {
        SDL_DestroyTexture(overlay.texture);
    }
    overlay.texture = nullptr;
    overlay.textureOwner = nullptr;
}
