// The words of a line of the replay and records files: split at runs of
// spaces and tabs.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> SplitWords(const std::string& line);
