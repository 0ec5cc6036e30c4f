/*
 * Turns a date into the two seeds of that day's game, and judges whether a run that was played is
 * that game. The seeds depend on the date's text alone, so CheckDailyGame works them out again
 * from the date in the replay and compares, then turns to what the watch saw. Nothing is kept
 * between calls.
 */
#include "replay/daily.h"

namespace {

// The caller makes sure the text is long enough. Signs and spaces are refused, and value is left
// alone on failure.
bool Digits(const std::string& text, size_t from, size_t count, int* value) {
    int result = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        result = result * 10 + (text[i] - '0');
    }
    *value = result;
    return true;
}

int DaysInMonth(int year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 is a leap year because 400 divides it; 2100 is not, as 100 divides it and 400 does not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

bool IsDailyDate(const std::string& date) {
    int year = 0;
    int month = 0;
    int day = 0;
    // The size is tested first, so the fixed positions read after it exist.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-' || !Digits(date, 0, 4, &year) ||
        !Digits(date, 5, 2, &month) || !Digits(date, 8, 2, &day)) {
        return false;
    }
    // The month's range is tested before DaysInMonth, which uses it as an index.
    return year >= 2000 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

RunSeeds DailySeeds(const std::string& date) {
    const std::string key = "pyroskip-daily-" + date;
    // The low and high halves of one 64-bit hash become the seeds. Changing the prefix or the hash
    // changes every day's game, and replays of past days would no longer match.
    const uint64_t hash = HashBytes(HashStart, key.data(), key.size());
    RunSeeds seeds = {static_cast<uint32_t>(hash), static_cast<uint32_t>(hash >> 32)};
    // Two equal seeds are what a typed seed gives.
    if (seeds.startUp == seeds.platformStart) {
        // Flipping one bit is enough to part them: two seeds of 1 become 1 and 0x80000001.
        seeds.startUp ^= 0x80000000u;
    }
    return seeds;
}

bool CheckDailyGame(const Replay& replay, const GameWatch& watch, std::string* reason) {
    if (replay.daily.empty()) {
        return true;
    }
    const RunSeeds seeds = DailySeeds(replay.daily);
    if (replay.seeds.platformStart != seeds.platformStart ||
        replay.seeds.startUp != seeds.startUp) {
        *reason = "its seeds are not those of the daily challenge of " + replay.daily;
        return false;
    }
    const GameOutcome& game = watch.lastFinished;
    if (!game.finished) {
        *reason = "no game finished in it";
        return false;
    }
    // Counts games started, so a second game begun and never finished fails this too.
    if (watch.gamesStarted != 1) {
        *reason = "the daily challenge is the first game after start-up, and only that one";
        return false;
    }
    if (game.level != DailyLevel) {
        *reason = "the daily challenge is played at level " + std::to_string(DailyLevel) +
                  ", not " + std::to_string(game.level);
        return false;
    }
    return true;
}

bool StillTheDaily(const GameWatch& watch) {
    return watch.gamesStarted == 1 && watch.lastFinished.level == DailyLevel;
}
