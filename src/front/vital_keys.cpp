#include "front/vital_keys.h"

#include "front/key_names.h"

namespace {

constexpr PlayerAction VitalActions[] = {ActionPause, ActionJump};
// F1 to F10 by their scancodes.
constexpr int32_t KeyF1 = 58 | ScancodeKeyBit;
constexpr int32_t KeyF10 = 67 | ScancodeKeyBit;

bool HeldByAny(const Bindings (&keys)[ActionCount], int32_t code) {
    for (const Bindings& bindings : keys) {
        if (IsBound(bindings, code)) {
            return true;
        }
    }
    return false;
}

void Add(Bindings* bindings, int32_t code) {
    if (bindings->count < MaxBindings) {
        bindings->codes[bindings->count++] = code;
    }
}

// The first key no action holds: letters other than the front end's own (C,
// F, R, S), digits, then F1 to F10. There is always one: the other eight
// actions hold at most 32 keys of these 42.
int32_t FreeKey(const Bindings (&keys)[ActionCount]) {
    int32_t candidates[42];
    int count = 0;
    for (int32_t code = 'a'; code <= 'z'; ++code) {
        if (code != 'c' && code != 'f' && code != 'r' && code != 's') {
            candidates[count++] = code;
        }
    }
    for (int32_t code = '0'; code <= '9'; ++code) {
        candidates[count++] = code;
    }
    for (int32_t code = KeyF1; code <= KeyF10; ++code) {
        candidates[count++] = code;
    }
    for (int i = 0; i < count; ++i) {
        if (!HeldByAny(keys, candidates[i])) {
            return candidates[i];
        }
    }
    return KeyUnknown;
}

}  // namespace

bool HasOwnKey(const Bindings (&keys)[ActionCount], PlayerAction action) {
    for (int i = 0; i < keys[action].count; ++i) {
        bool shared = false;
        for (int other = 0; other < ActionCount; ++other) {
            shared = shared || (other != action && IsBound(keys[other], keys[action].codes[i]));
        }
        if (!shared) {
            return true;
        }
    }
    return false;
}

bool KeepVitalKeys(Bindings (&keys)[ActionCount]) {
    const PlayerSettings defaults = DefaultPlayerSettings();
    bool changed = false;
    for (PlayerAction action : VitalActions) {
        if (HasOwnKey(keys, action)) {
            continue;
        }
        // Keys it shares are of no use to it: another action answers them.
        Bindings own = {0, {}};
        const Bindings& usual = defaults.keys[action];
        for (int i = 0; i < usual.count; ++i) {
            if (!HeldByAny(keys, usual.codes[i])) {
                Add(&own, usual.codes[i]);
            }
        }
        if (own.count == 0) {
            Add(&own, FreeKey(keys));
        }
        keys[action] = own;
        changed = true;
    }
    return changed;
}
