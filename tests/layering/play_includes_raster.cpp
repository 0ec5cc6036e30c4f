// Must not compile: the rasterizer is the platform's own.
#include "platform/core/raster.h"
