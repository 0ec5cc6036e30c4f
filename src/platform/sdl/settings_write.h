// Writing the settings file when another copy of the game may be writing it
// too: each copy writes what its player changed over what the file holds.
#pragma once

#include <string>

#include "front/settings.h"

// Under the lock of `folder`: the file at `path` read again, the changes
// from `*loaded` to `*kept` merged over it, and the whole written; both then
// hold what was written. False after one line on stderr, with both as they
// were and the file as it was.
bool WriteMergedSettings(const std::string& folder, const std::string& path, PlayerSettings* loaded,
                         PlayerSettings* kept);
