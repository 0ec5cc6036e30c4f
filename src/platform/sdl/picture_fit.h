// Where the 800 x 600 picture sits in a window of any size: as large as fits
// at 4:3, centred, the rest black. Pure arithmetic, so that it can be checked
// without a window.
#pragma once

struct PictureFit {
    int x;  // top-left corner in the window's pixels
    int y;
    int width;
    int height;
    // 1 when the picture is shown at a whole multiple of its size (or below
    // its size): one step of nearest-neighbour or plain smoothing. Between
    // whole multiples, the whole multiple above the size, to which the
    // picture is first enlarged by nearest-neighbour and then smoothed down.
    int prescale;
    bool wholeMultiple;
};

PictureFit FitPicture(int windowWidth, int windowHeight);

// The window's first size: `scale` times 800 x 600 if that fits in the
// display's usable area, else the largest whole scale that fits, else the
// largest 4:3 size that fits. An unknown area (0) limits nothing.
struct StartSize {
    int width;
    int height;
    int scale;  // 0 when even 800 x 600 did not fit
};

StartSize FitStartSize(int scale, int usableWidth, int usableHeight);
