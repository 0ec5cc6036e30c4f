// Standard input, output and error that the program was started without.
#pragma once

// Opens the null device onto each of them that is closed, before anything
// else can take its number: a window system's connection opened on
// descriptor 2 would otherwise receive the program's error lines. Standard
// input is opened for writing only and the other two for reading only, so
// that reading or writing them still fails as on a closed stream. Returns
// which were closed: bit 0 standard input, bit 1 output, bit 2 error.
int FillClosedStandardStreams();
