// A file dropped on the window, kept until the session takes it.
#pragma once

#include <string>

// The last file dropped since the last call, if any: true and its path.
bool TakeDroppedFile(std::string* path);
// From the event pump: SDL hands over the path, which is kept as a copy.
void KeepDroppedFile(const char* path);
