/*
 * Merges in three steps: the file's present settings are the start, KeepChanges lays this run's
 * changed rows over them, and TakeFromUnchanged removes the codes of changed actions from the
 * others. KeepVitalKeys comes last, since that removal can leave an action empty.
 */
#include "front/settings_merge.h"

#include "front/vital_keys.h"

namespace {

// Each code of an action in `changed` is taken from the actions not in it.
void TakeFromUnchanged(Bindings (&table)[ActionCount], const bool (&changed)[ActionCount]) {
    for (int action = 0; action < ActionCount; ++action) {
        if (!changed[action]) {
            continue;
        }
        for (int other = 0; other < ActionCount; ++other) {
            // Two changed actions are not held against each other, so a code they share stays with
            // both.
            if (changed[other]) {
                continue;
            }
            Bindings& bindings = table[other];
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

PlayerSettings MergeSettings(const PlayerSettings& loaded, const PlayerSettings& mine,
                             const PlayerSettings& onDisk) {
    PlayerSettings merged = onDisk;
    KeepChanges(loaded, mine, &merged);
    bool keysChanged[ActionCount] = {};
    bool padChanged[ActionCount] = {};
    for (int i = 0; i < SettingRowCount; ++i) {
        const SettingRow& row = SettingRows[i];
        if (row.kind == SettingKeys || row.kind == SettingPad) {
            bool(&changed)[ActionCount] = row.kind == SettingKeys ? keysChanged : padChanged;
            // Compared with `loaded`, not `onDisk`, so another copy's edit does not count as this
            // run's change.
            changed[row.action] = SettingDiffers(row, loaded, mine);
        }
    }
    TakeFromUnchanged(merged.keys, keysChanged);
    TakeFromUnchanged(merged.pad, padChanged);
    KeepVitalKeys(merged.keys);
    return merged;
}
