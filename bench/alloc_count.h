// Counts the heap allocations of the calling thread while counting is on:
// malloc, calloc and realloc are replaced in this executable, and operator
// new goes through malloc.
#pragma once

#include <cstdint>

void StartCountingAllocations();
// The number counted since the matching start.
uint64_t StopCountingAllocations();
