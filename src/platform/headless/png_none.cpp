// The runner built for WebAssembly carries no PNG encoder: --png is refused.
#include "platform/headless/png.h"

bool PngFramesAvailable() {
    return false;
}

bool WriteFramebufferPng(FILE*) {
    return false;
}
