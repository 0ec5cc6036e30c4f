/*
 * Holds the single shared copy of the input state, initially all clear.
 */
#include "input.h"

PadBits padBits = 0;
InputTriggers triggers = {0, 0, 0};
