// Two copies of the game may share the player's folders: whoever reads a
// file there to write it again holds the folder's lock from the reading to
// the writing, so that neither writes over what the other just wrote.
#pragma once

#include <cstdint>
#include <string>

struct FolderLock {
    intptr_t handle;  // -1 when none is held
};

// Waits for the lock of the folder `dir`. Where the system gives none the
// lock is not held, and the work goes on unguarded, as it did before.
FolderLock LockUserFolder(const std::string& dir);
void UnlockUserFolder(FolderLock* lock);
