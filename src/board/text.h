// Text the board writes: JSON strings and HTML, escaped.
#pragma once

#include <string>

#include "board/judge.h"

std::string JsonString(const std::string& text);
std::string HtmlText(const std::string& text);
// A refusal: {"status":N,"error":"..."}
std::string RefusalJson(int status, const std::string& reason);
std::string RunJson(const BoardRun& run);
