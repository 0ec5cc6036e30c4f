// The picture in a window of any size: scaled to fit at 4:3 and letterboxed
// in black. At whole multiples every game pixel becomes a crisp square of
// window pixels. Between them the picture is enlarged by nearest-neighbour to
// the whole multiple above and smoothed down from there: edges stay sharp,
// with at most one blended pixel where plain nearest-neighbour would make
// some game pixels a window pixel wider than others (which makes moving edges
// wobble), and plain smoothing would blur everything.
// Over it lies the front end's overlay picture (the pause menu over the
// dimmed picture, the records, the notice, the marks), blended at the same
// scale and uploaded only when it changed; shown smaller than 800 x 600, it
// is averaged down to the shown size first, so that its letters stay whole.
#include "front/front.h"
#include "front/overlay_shrink.h"
#include "platform.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/picture_fit.h"

namespace {

SDL_Texture* enlarged = nullptr;
int enlargedScale = 0;

// Static: two megabytes are too many for the stack.
Framebuffer overlayPicture;
// The overlay averaged down for a picture shown smaller than 800 x 600,
// where the texture's own scaling would drop the letters' strokes.
uint32_t shrunkOverlay[ScreenWidth * ScreenHeight];
SDL_Texture* overlayTexture = nullptr;
SDL_Renderer* overlayOwner = nullptr;
int overlayWidth = 0;
int overlayHeight = 0;
bool overlayShown = false;
// Where the picture was last shown, in the renderer's pixels.
SDL_Rect shownPlace = {0, 0, 0, 0};
SDL_Renderer* shownOn = nullptr;
// The front end's revision the texture holds; 0 for none.
uint64_t overlayRevision = 0;

bool OverlayTexture(SDL_Renderer* renderer, int width, int height) {
    if (overlayTexture != nullptr && overlayOwner == renderer && overlayWidth == width &&
        overlayHeight == height) {
        return true;
    }
    if (overlayTexture != nullptr) {
        SDL_DestroyTexture(overlayTexture);
    }
    overlayTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, width, height);
    overlayOwner = renderer;
    overlayWidth = width;
    overlayHeight = height;
    overlayRevision = 0;
    if (overlayTexture == nullptr) {
        return false;
    }
    SDL_SetTextureBlendMode(overlayTexture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(overlayTexture, SDL_ScaleModeNearest);
    return true;
}

void ShowOverlay(SDL_Renderer* renderer, const SDL_Rect& place) {
    overlayShown = FrontOverlayShown(frontEnd);
    const bool shrunk =
        place.w < ScreenWidth && place.h < ScreenHeight && place.w > 0 && place.h > 0;
    const int width = shrunk ? place.w : ScreenWidth;
    const int height = shrunk ? place.h : ScreenHeight;
    if (!overlayShown || !OverlayTexture(renderer, width, height)) {
        return;
    }
    if (overlayRevision != frontEnd.revision) {
        DrawFrontOverlay(frontEnd, &overlayPicture);
        const uint32_t* pixels = overlayPicture.pixels;
        if (shrunk) {
            ShrinkOverlay(overlayPicture, width, height, shrunkOverlay);
            pixels = shrunkOverlay;
        }
        SDL_UpdateTexture(overlayTexture, nullptr, pixels,
                          width * static_cast<int>(sizeof(uint32_t)));
        overlayRevision = frontEnd.revision;
    }
    SDL_RenderCopy(renderer, overlayTexture, nullptr, &place);
}

// The nearest-neighbour enlargement; null when the renderer cannot draw into
// a texture of that size.
SDL_Texture* Enlarge(SDL_Renderer* renderer, SDL_Texture* picture, int scale) {
    if (enlarged == nullptr || enlargedScale != scale) {
        if (enlarged != nullptr) {
            SDL_DestroyTexture(enlarged);
        }
        enlarged = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                     ScreenWidth * scale, ScreenHeight * scale);
        enlargedScale = enlarged != nullptr ? scale : 0;
        if (enlarged == nullptr) {
            return nullptr;
        }
        SDL_SetTextureScaleMode(enlarged, SDL_ScaleModeLinear);
    }
    if (SDL_SetRenderTarget(renderer, enlarged) != 0) {
        return nullptr;
    }
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    return enlarged;
}

// SDL's own renderer works on the processor: enlarging and smoothing every
// frame would cost it more than a frame's time on a large screen, so there
// the picture is scaled by nearest-neighbour alone.
bool SoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace

void ShowPicture(SDL_Renderer* renderer, SDL_Texture* picture) {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
        SDL_GetWindowSize(SDL_RenderGetWindow(renderer), &width, &height);
    }
    const PictureFit fit = FitPicture(width, height);
    const SDL_Rect place = {fit.x, fit.y, fit.width, fit.height};
    // Only the black bars need the clear.
    if (fit.width != width || fit.height != height) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    const bool software = SoftwareRenderer(renderer);
    SDL_Texture* shown = nullptr;
    if (fit.prescale > 1 && !software) {
        shown = Enlarge(renderer, picture, fit.prescale);
    }
    if (shown == nullptr) {
        shown = picture;
        const bool nearest = fit.wholeMultiple || software;
        SDL_SetTextureScaleMode(picture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    SDL_RenderCopy(renderer, shown, nullptr, &place);
    shownPlace = place;
    shownOn = renderer;
    ShowOverlay(renderer, place);
}

bool PictureAt(int windowX, int windowY, int* x, int* y) {
    if (shownOn == nullptr || shownPlace.w <= 0 || shownPlace.h <= 0) {
        return false;
    }
    // The window's points may be fewer than the renderer's pixels.
    int pixelsWide = 0;
    int pixelsHigh = 0;
    int pointsWide = 0;
    int pointsHigh = 0;
    SDL_GetWindowSize(SDL_RenderGetWindow(shownOn), &pointsWide, &pointsHigh);
    if (SDL_GetRendererOutputSize(shownOn, &pixelsWide, &pixelsHigh) != 0 || pointsWide <= 0 ||
        pointsHigh <= 0) {
        pixelsWide = pointsWide;
        pixelsHigh = pointsHigh;
    }
    const int64_t px = pointsWide > 0 ? int64_t{windowX} * pixelsWide / pointsWide : windowX;
    const int64_t py = pointsHigh > 0 ? int64_t{windowY} * pixelsHigh / pointsHigh : windowY;
    *x = static_cast<int>((px - shownPlace.x) * ScreenWidth / shownPlace.w);
    *y = static_cast<int>((py - shownPlace.y) * ScreenHeight / shownPlace.h);
    return *x >= 0 && *x < ScreenWidth && *y >= 0 && *y < ScreenHeight;
}

bool OverlayChanged() {
    const bool shown = FrontOverlayShown(frontEnd);
    return shown != overlayShown || (shown && overlayRevision != frontEnd.revision);
}

void CloseView() {
    if (overlayTexture != nullptr) {
        SDL_DestroyTexture(overlayTexture);
        overlayTexture = nullptr;
        overlayOwner = nullptr;
        overlayWidth = 0;
        overlayHeight = 0;
        overlayRevision = 0;
    }
    overlayShown = false;
    shownOn = nullptr;
    if (enlarged != nullptr) {
        SDL_DestroyTexture(enlarged);
        enlarged = nullptr;
        enlargedScale = 0;
    }
}
