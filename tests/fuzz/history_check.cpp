#include <string>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "replay/records.h"

// Whatever the text, a history that reads formats to one that reads back
// the same, and one that does not read is refused in one short line naming
// where.
const char* CheckHistory(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<GameRecord> records;
    std::string error;
    if (!ParseHistory(text, &records, &error)) {
        if (!OneShortLine(error)) {
            return "a refusal that is not one short line";
        }
        return nullptr;
    }
    std::vector<GameRecord> again;
    if (!ParseHistory(FormatHistory(records), &again, &error)) {
        return "the history written does not read back";
    }
    if (again.size() != records.size()) {
        return "the history written reads back with another number of games";
    }
    for (size_t i = 0; i < records.size(); ++i) {
        const GameRecord& a = records[i];
        const GameRecord& b = again[i];
        if (a.date != b.date || a.level != b.level || a.autoMode != b.autoMode || a.won != b.won ||
            a.tenths != b.tenths || a.hits != b.hits || a.replay != b.replay ||
            a.daily != b.daily || a.quit != b.quit) {
            return "a game reads back different";
        }
    }
    return nullptr;
}
