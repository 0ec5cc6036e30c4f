// Pause and jump always keep a key of their own: pause opens the menu and
// jump takes its rows, so that without a pad the menu and its "Default keys"
// stay within reach, whatever the menu or the stored settings bound.
#pragma once

#include "front/settings.h"

// True when `action` has a key that no other action holds.
bool HasOwnKey(const Bindings (&keys)[ActionCount], PlayerAction action);
// Pause or jump left without a key of its own gets its default keys that no
// other action holds, or else the first letter or digit that none holds.
// True when it changed anything.
bool KeepVitalKeys(Bindings (&keys)[ActionCount]);
