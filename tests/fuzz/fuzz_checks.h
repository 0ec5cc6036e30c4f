// Properties of the runner's two parsers that must hold for any input: the
// fuzz targets and the replay test both run them. Each returns nullptr when
// the input passes, else the broken property.
#pragma once

#include <cstddef>
#include <cstdint>

// The input is the text of a script.
const char* CheckInputScript(const uint8_t* data, size_t size);

// The input is a command line, one argument per piece between NUL or newline
// characters.
const char* CheckSimOptions(const uint8_t* data, size_t size);
