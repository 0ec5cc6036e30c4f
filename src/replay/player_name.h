// A player's name as the boards list it: 1 to 24 characters of UTF-8, none
// of them a control character.
#pragma once

#include <cstddef>
#include <string>

constexpr size_t MaxPlayerNameCharacters = 24;

// Null when `name` is such a name, else why not, in a few words.
const char* PlayerNameProblem(const std::string& name);
