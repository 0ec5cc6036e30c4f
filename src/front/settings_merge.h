// Two copies of the game may share one settings file: each writes only what
// its player changed, over the file as it is when written.
#pragma once

#include "front/settings.h"

// The settings to write: `onDisk` (the file as it is now) with what this run
// changed, from `loaded` (the file as this run last read or wrote it) to
// `mine`, row by row of the table. A key or button this run bound is taken
// from any action it did not change, and pause and jump keep a key of their
// own.
PlayerSettings MergeSettings(const PlayerSettings& loaded, const PlayerSettings& mine,
                             const PlayerSettings& onDisk);
