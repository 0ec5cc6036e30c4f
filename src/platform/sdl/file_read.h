// Reading a small file whole, once: what is checked is what is used, even if
// the file changes meanwhile. Only a regular file of at most `maxBytes` is
// read; a named pipe, a device or a folder is refused.
#pragma once

#include <cstdint>
#include <vector>

// The reason given for a file that is not there.
extern const char* const NoSuchFile;

// `path` is UTF-8. False, with the reason in `problem`, when the file cannot
// be read; a file larger than `maxBytes` gets `tooLarge` as its reason.
bool ReadWholeFile(const char* path, uint64_t maxBytes, const char* tooLarge,
                   std::vector<uint8_t>* bytes, const char** problem);
