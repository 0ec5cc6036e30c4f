// The generator behind Rand, for tests that check it against the published
// output of the reference generator.
#pragma once

#include <cstdint>

// The next raw 32-bit output; not counted as a Rand draw.
uint32_t NextRandomWord();
