#include "input.h"

uint32_t padBits = 0;
InputTriggers triggers = {0, 0, 0};
