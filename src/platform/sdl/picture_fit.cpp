/*
 * Fits the picture into a window and picks the window's first size, in whole numbers throughout.
 * FitStartSize falls back on FitPicture when no whole scale fits.
 */
#include "platform/sdl/picture_fit.h"

#include "platform.h"

PictureFit FitPicture(int windowWidth, int windowHeight) {
    PictureFit fit = {0, 0, ScreenWidth, ScreenHeight, 1, true};
    if (windowWidth <= 0 || windowHeight <= 0) {
        return fit;
    }
    // Width-limited when the window is narrower than 4:3; sizes rounded to the
    // nearest pixel.
    const long long w = windowWidth;
    const long long h = windowHeight;
    // Compares the two ratios by cross-multiplying, in long long so that large sizes cannot
    // overflow. A window of 1000 x 1000 is width-limited: the height becomes 750 and y 125.
    if (w * ScreenHeight <= h * ScreenWidth) {
        fit.width = windowWidth;
        fit.height = static_cast<int>((w * ScreenHeight * 2 + ScreenWidth) / (2 * ScreenWidth));
    } else {
        fit.height = windowHeight;
        fit.width = static_cast<int>((h * ScreenWidth * 2 + ScreenHeight) / (2 * ScreenHeight));
    }
    fit.width = fit.width < 1 ? 1 : fit.width;
    fit.height = fit.height < 1 ? 1 : fit.height;
    fit.x = (windowWidth - fit.width) / 2;
    fit.y = (windowHeight - fit.height) / 2;
    const int multiple = fit.width / ScreenWidth;
    fit.wholeMultiple = fit.width % ScreenWidth == 0 && fit.height == multiple * ScreenHeight;
    // At a width of 1000 the multiple is 1 and not whole, so the prescale is 2; at 1600 x 1200 it
    // is 1.
    fit.prescale = fit.wholeMultiple || fit.width < ScreenWidth ? 1 : multiple + 1;
    return fit;
}

StartSize FitStartSize(int scale, int usableWidth, int usableHeight) {
    if (usableWidth <= 0 || usableHeight <= 0) {
        return {ScreenWidth * scale, ScreenHeight * scale, scale};
    }
    // Asked for 3 in an area of 1920 x 1040, this passes over 2400 and 1600 x 1200 and settles on
    // 800 x 600.
    for (int fitting = scale; fitting >= 1; --fitting) {
        if (ScreenWidth * fitting <= usableWidth && ScreenHeight * fitting <= usableHeight) {
            return {ScreenWidth * fitting, ScreenHeight * fitting, fitting};
        }
    }
    const PictureFit fit = FitPicture(usableWidth, usableHeight);
    return {fit.width, fit.height, 0};
}
