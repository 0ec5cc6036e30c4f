// Sending the last game's replay to the player's board, when asked.
#pragma once

#include <string>

// Sends `replay` to the board at `url` as `name`: the one line the player
// sees, on the board's answer or on its failure.
std::string SendToBoard(const std::string& url, const std::string& name, const std::string& replay);
