/*
 * Merges settings three ways: what differs between `loaded` and `mine` is laid over `onDisk`, and
 * the rest stays as the disk has it. Bindings merge one action at a time, so a code can land under
 * two actions; the changed action then keeps it and unchanged ones lose it. KeepVitalKeys gets the
 * keys after those removals.
 */
#include "platform/sdl/settings_merge.h"

#include "platform/sdl/vital_keys.h"

namespace {

// Each code of an action in `changed` is taken from the actions not in it.
void TakeFromUnchanged(Bindings (&table)[ActionCount], const bool (&changed)[ActionCount]) {
    for (int action = 0; action < ActionCount; ++action) {
        if (!changed[action]) {
            continue;
        }
        for (int other = 0; other < ActionCount; ++other) {
            // Changed actions that share a code both keep it.
            if (changed[other]) {
                continue;
            }
            Bindings& bindings = table[other];
            // Compacts in place: with jump changed to X, an unchanged slow holding Z, X becomes Z
            // with count 1.
            int kept = 0;
            for (int i = 0; i < bindings.count; ++i) {
                if (!IsBound(table[action], bindings.codes[i])) {
                    bindings.codes[kept++] = bindings.codes[i];
                }
            }
            bindings.count = kept;
        }
    }
}

}  // namespace

// Equal fields leave `into` alone, so it must already hold complete settings.
void KeepChanges(const PlayerSettings& before, const PlayerSettings& after, PlayerSettings* into) {
    if (before.musicVolume != after.musicVolume) {
        into->musicVolume = after.musicVolume;
    }
    if (before.effectsVolume != after.effectsVolume) {
        into->effectsVolume = after.effectsVolume;
    }
    if (before.calm != after.calm) {
        into->calm = after.calm;
    }
    if (before.language != after.language) {
        into->language = after.language;
    }
    if (before.fullscreen != after.fullscreen) {
        into->fullscreen = after.fullscreen;
    }
    if (before.scale != after.scale) {
        into->scale = after.scale;
    }
    for (int action = 0; action < ActionCount; ++action) {
        // The list is replaced whole; codes only `into` had for this action are dropped.
        if (BindingsDiffer(before.keys[action], after.keys[action])) {
            into->keys[action] = after.keys[action];
        }
        if (BindingsDiffer(before.pad[action], after.pad[action])) {
            into->pad[action] = after.pad[action];
        }
    }
}

PlayerSettings MergeSettings(const PlayerSettings& loaded, const PlayerSettings& mine,
                             const PlayerSettings& onDisk) {
    PlayerSettings merged = onDisk;
    KeepChanges(loaded, mine, &merged);
    // Judged from `loaded` to `mine`, so a change the disk already holds still claims its codes.
    bool keysChanged[ActionCount];
    bool padChanged[ActionCount];
    for (int action = 0; action < ActionCount; ++action) {
        keysChanged[action] = BindingsDiffer(loaded.keys[action], mine.keys[action]);
        padChanged[action] = BindingsDiffer(loaded.pad[action], mine.pad[action]);
    }
    TakeFromUnchanged(merged.keys, keysChanged);
    TakeFromUnchanged(merged.pad, padChanged);
    KeepVitalKeys(merged.keys);
    return merged;
}
