// Reading a sound file whole, once: what is checked is what is decoded,
// even if the file changes meanwhile. Only a regular file of at most
// MaxSoundFileBytes is read; a named pipe, a device or a folder is refused.
#pragma once

#include <cstdint>
#include <vector>

// `path` is UTF-8. False, with the reason in `problem`, when the file cannot
// be read or is not what a sound file can be.
bool ReadSoundFile(const char* path, std::vector<uint8_t>* bytes, const char** problem);
