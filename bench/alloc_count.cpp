/*
 * Puts malloc, calloc, realloc and free in front of glibc's own `__libc_` functions and bumps a
 * per-thread counter on the way while that thread has counting on.
 */
#include "alloc_count.h"

#include <cstddef>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void __libc_free(void* block);
}

namespace {

// Static TLS of the executable: reading it never allocates.
thread_local bool counting = false;
thread_local uint64_t counted = 0;

void Count() {
    if (counting) {
        ++counted;
    }
}

}  // namespace

extern "C" {

void* malloc(size_t size) {
    Count();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
    Count();
    return __libc_calloc(count, size);
}

// One call counts once, whether the block grows in place or moves.
void* realloc(void* block, size_t size) {
    Count();
    return __libc_realloc(block, size);
}

void free(void* block) {
    __libc_free(block);
}

}  // extern "C"

// Starting again drops the earlier count.
void StartCountingAllocations() {
    counted = 0;
    counting = true;
}

uint64_t StopCountingAllocations() {
    counting = false;
    return counted;
}
