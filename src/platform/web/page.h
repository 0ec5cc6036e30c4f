// What the page's entry points (src/programs/page/) hand the browser
// backend: the seed the page starts the game with, and each frame's input
// word. The page's script calls exports, the module calls the script's
// imports, both marked by the macros below.
#pragma once

#include <cstdint>

#include "platform.h"

#define PYROSKIP_IMPORT(name) __attribute__((import_module("pyroskip"), import_name(name)))
#define PYROSKIP_EXPORT(name) __attribute__((export_name(name)))

// Seeds the platform's start and the game's start-up with `seed` and starts
// the platform.
void StartPage(uint32_t seed);
// The input word PollInputWord answers until the next call.
void SetPageInputWord(PadBits bits);
// Stops every sound the game loaded, before the game starts again (the
// daily challenge): a sound loaded again keeps its first handle.
void StopPageSounds();
