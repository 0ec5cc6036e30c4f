// Sending a game to the player's board, as every platform words it: where
// it goes, and the line the player sees on the board's answer.
#pragma once

#include <string>

// The board's runs URL for `name` in `url` ("" when the board takes it);
// else the line that says why nothing can be sent.
std::string BoardRunsUrl(const std::string& board, const std::string& name, std::string* url);
// The line on the board's answer: `status` 0 when none came, `body` then
// saying why.
std::string BoardAnswerLine(int status, const std::string& body);
