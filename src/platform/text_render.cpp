// Placeholder until the glyph cache lands: no face is ever found.
#include "platform/text_render.h"

int OpenFont(const char*, int, int, int) { return -1; }
void CacheGlyphs(int, const char*) {}
void RenderText(Framebuffer&, int, int, int, const char*, uint32_t, uint32_t) {}
int MeasureText(int, const char*) { return -1; }
void CloseFonts() {}
