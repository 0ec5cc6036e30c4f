// A folder shown to the player by the system's file manager: xdg-open on
// Linux, Explorer on Windows, started straight, with no shell between.
#pragma once

#include <string>

// "" once the file manager was started, else one line on why not.
std::string OpenFolderForPlayer(const std::string& folder);
