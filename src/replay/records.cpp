/*
 * Turns finished games into one-line records, reads and writes the history text made of them, and
 * adds them up for the records view. RecordOfGame makes a record from a game's outcome,
 * FormatHistory writes the text and ParseHistory reads it back line by line through ParseRecord.
 * The writing and reading halves share the same word order and limits, so a change to one needs
 * the same change in the other. SumRecords reduces a history to counts and indices into it, and
 * RecordsLines turns those into text; the indices hold only while that vector stays unchanged.
 */
#include "replay/records.h"

#include <cstdio>

#include "replay/daily.h"
#include "replay/input_words.h"
#include "replay/quote.h"
#include "replay/words.h"

namespace {

// Its 17 characters, the final space included, are what ParseHistory compares and then skips; a
// different text needs both 17s there changed.
constexpr const char* Magic = "pyroskip records ";
// The words stand in the order ParseRecord reads them. ParseHistory has no case of its own for
// this line: it passes through LineContent like any other.
constexpr const char* ColumnsComment =
    "# date level AUTO outcome seconds hits replay [daily=YYYY-MM-DD]";
constexpr const char* DailyPrefix = "daily=";
constexpr int FramesPerSecond = 60;
constexpr int MaxHits = 5;
// Longer than any game: a minute of play and the run-up of its title frame.
constexpr int MaxTenths = 99999;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// YYYY-MM-DDTHH:MM:SS with every digit in place.
bool IsDate(const std::string& text) {
    // Here 'd' stands for any digit and every other character for itself. The size check below
    // keeps the index inside these 19 characters.
    const char* pattern = "dddd-dd-ddTdd:dd:dd";
    if (text.size() != 19) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (pattern[i] == 'd' ? !IsDigit(text[i]) : text[i] != pattern[i]) {
            return false;
        }
    }
    return true;
}

// A small whole number of at most `digits` digits.
bool ParseSmall(const std::string& text, size_t digits, int* value) {
    // The limit on digits also keeps the sum inside an int, as callers ask for at most 4. An empty
    // word, a sign or a space is refused, and `value` is then left alone.
    if (text.empty() || text.size() > digits) {
        return false;
    }
    int result = 0;
    for (char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
        result = result * 10 + (c - '0');
    }
    *value = result;
    return true;
}

// Seconds with one decimal, "23.4".
bool ParseTenths(const std::string& text, int* tenths) {
    const size_t dot = text.find('.');
    int whole = 0;
    int tenth = 0;
    // Exactly one character must follow the dot: in "23.4" the dot is at 2 and the size is 4. A
    // missing dot is tested first, since npos + 2 would wrap round. "23." and ".5" both fail, and
    // "23.4" gives 23 * 10 + 4 = 234.
    if (dot == std::string::npos || dot + 2 != text.size() ||
        !ParseSmall(text.substr(0, dot), 4, &whole) ||
        !ParseSmall(text.substr(dot + 1), 1, &tenth)) {
        return false;
    }
    *tenths = whole * 10 + tenth;
    return *tenths <= MaxTenths;
}

// Quitting is asked first, so a record marked quit reads "quit" whatever `won` says.
const char* Outcome(const GameRecord& record) {
    return record.quit ? "quit" : (record.won ? "won" : "lost");
}

// The reverse of ParseTenths: 234 gives "23.4" and 5 gives "0.5". It needs a value that is not
// negative, which RecordOfGame and ParseTenths both see to.
std::string Seconds(int tenths) {
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

bool Fail(std::string* error, int line, const std::string& reason) {
    *error = "line " + std::to_string(line) + ": " + reason;
    return false;
}

// Checks the words one by one and names the first bad one in `reason`. The record is built in a
// local and copied out only at the end, so a refused line leaves `*record` as it was.
bool ParseRecord(const std::vector<std::string>& words, GameRecord* record, std::string* reason) {
    // An eighth word counts only when it starts with the prefix; with any other eighth word the
    // line is refused for its number of words.
    const bool daily = words.size() == 8 && words[7].compare(0, 6, DailyPrefix) == 0;
    if (words.size() != 7 && !daily) {
        *reason = "a game takes 7 words (date level AUTO outcome seconds hits replay), not " +
                  std::to_string(words.size());
        return false;
    }
    GameRecord r;
    if (daily) {
        if (!IsDailyDate(words[7].substr(6))) {
            *reason = "'daily=YYYY-MM-DD' expected, not '" + Quoted(words[7]) + "'";
            return false;
        }
        r.daily = words[7].substr(6);
    }
    if (!IsDate(words[0])) {
        *reason = "bad date '" + Quoted(words[0]) + "'";
        return false;
    }
    r.date = words[0];
    // One digit is read first and the range checked after it. SumRecords uses level - 1 as an
    // array index, so a level outside 1 to RecordLevels must not get past here.
    if (!ParseSmall(words[1], 1, &r.level) || r.level < 1 || r.level > RecordLevels) {
        *reason = "bad level '" + Quoted(words[1]) + "'";
        return false;
    }
    if (words[2] != "AUTO" && words[2] != "-") {
        *reason = "'AUTO' or '-' expected, not '" + Quoted(words[2]) + "'";
        return false;
    }
    r.autoMode = words[2] == "AUTO";
    if (words[3] != "won" && words[3] != "lost" && words[3] != "quit") {
        *reason = "'won', 'lost' or 'quit' expected, not '" + Quoted(words[3]) + "'";
        return false;
    }
    // "lost" has no flag of its own: it is the record with both flags false, as Outcome writes it.
    r.won = words[3] == "won";
    r.quit = words[3] == "quit";
    if (!ParseTenths(words[4], &r.tenths)) {
        *reason = "bad seconds '" + Quoted(words[4]) + "'";
        return false;
    }
    if (!ParseSmall(words[5], 1, &r.hits) || r.hits > MaxHits) {
        *reason = "bad hits '" + Quoted(words[5]) + "'";
        return false;
    }
    // A lone "-" means that no replay was kept. It has to be tested apart, because
    // IsPlainReplayName would accept it as a name.
    if (words[6] != "-" && !IsPlainReplayName(words[6])) {
        *reason = "bad replay name '" + Quoted(words[6]) + "'";
        return false;
    }
    r.replay = words[6] == "-" ? "" : words[6];
    *record = r;
    return true;
}

}  // namespace

GameRecord RecordOfGame(const GameOutcome& game, const std::string& date,
                        const std::string& daily) {
    // Frames become tenths by whole division, which drops the rest: 1404 frames give 14040 / 60 =
    // 234, or 23.4 seconds. The result is held between 0 and MaxTenths so that the written seconds
    // have at most four digits before the dot and ParseTenths reads them back.
    const int64_t frames = game.endFrame - game.startFrame;
    int64_t tenths = frames * 10 / FramesPerSecond;
    tenths = tenths < 0 ? 0 : (tenths > MaxTenths ? MaxTenths : tenths);
    // The values follow the order of GameRecord's fields, so a field put in between shifts them.
    // The replay name starts empty, since no replay name is known here.
    GameRecord record = {
        date,           game.level, game.autoMode, game.won, static_cast<int>(tenths),
        game.hitsTaken, "",         daily};
    record.quit = !game.finished;
    return record;
}

// Reads the header line, then one record from each line that has content. The first bad line ends
// the reading, with the records before it still in `records`, so the result counts only when this
// returns true.
bool ParseHistory(const std::string& text, std::vector<GameRecord>* records, std::string* error) {
    records->clear();
    if (text.empty()) {
        return true;
    }
    if (text.size() > MaxHistoryBytes) {
        *error = "longer than " + std::to_string(MaxHistoryBytes >> 20) + " MiB";
        return false;
    }
    // Some editors start a UTF-8 text with one.
    const size_t first = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // With a newline sure to be last, the search for a line's end in the loop below always finds
    // one.
    if (text.back() != '\n') {
        *error = "cut short: its last line is unfinished";
        return false;
    }
    size_t start = first;
    int number = 0;
    bool headed = false;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        // Blank lines count too, so that the number in an error is the one an editor shows.
        ++number;
        // The header must be the very first line; not even a blank one may come before it.
        if (!headed) {
            if (line.compare(0, 17, Magic) != 0) {
                return Fail(error, number, "not a pyroskip records file");
            }
            if (LineContent(line.substr(17)) != std::to_string(RecordsFormatVersion)) {
                return Fail(error, number,
                            "records format version '" + Quoted(LineContent(line.substr(17))) +
                                "'; this game reads version " +
                                std::to_string(RecordsFormatVersion));
            }
            headed = true;
            continue;
        }
        const std::string content = LineContent(line);
        if (content.empty()) {
            continue;
        }
        GameRecord record;
        std::string reason;
        if (!ParseRecord(SplitWords(content), &record, &reason)) {
            return Fail(error, number, reason);
        }
        records->push_back(record);
    }
    return true;
}

namespace {

std::string HistoryHead() {
    return std::string(Magic) + std::to_string(RecordsFormatVersion) + "\n" + ColumnsComment + "\n";
}

// One record as ParseRecord reads it, with "-" for no AUTO and for no replay, and the daily word
// only for a daily game. DropOldestRecords measures these same lines, so its sizes agree with what
// FormatHistory writes.
std::string RecordLine(const GameRecord& r) {
    return r.date + " " + std::to_string(r.level) + " " + (r.autoMode ? "AUTO" : "-") + " " +
           Outcome(r) + " " + Seconds(r.tenths) + " " + std::to_string(r.hits) + " " +
           (r.replay.empty() ? "-" : r.replay) +
           (r.daily.empty() ? "" : " " + std::string(DailyPrefix) + r.daily) + "\n";
}

}  // namespace

std::string FormatHistory(const std::vector<GameRecord>& records) {
    std::string text = HistoryHead();
    for (const GameRecord& r : records) {
        text += RecordLine(r);
    }
    return text;
}

size_t DropOldestRecords(std::vector<GameRecord>* records) {
    size_t size = HistoryHead().size();
    for (const GameRecord& r : *records) {
        size += RecordLine(r).size();
    }
    size_t dropped = 0;
    // Records are taken from the front, so the history must run from oldest to newest. The total
    // is measured once and each dropped line subtracted, which saves formatting the whole history
    // again at each step. A text of exactly MaxHistoryBytes stays, as ParseHistory accepts it.
    while (size > MaxHistoryBytes && dropped < records->size()) {
        size -= RecordLine((*records)[dropped]).size();
        ++dropped;
    }
    records->erase(records->begin(), records->begin() + static_cast<std::ptrdiff_t>(dropped));
    return dropped;
}

// One pass over the history, with the old contents of `levels` overwritten. Every free-play record
// must have a level from 1 to RecordLevels.
void SumRecords(const std::vector<GameRecord>& records, LevelRecords (&levels)[RecordLevels]) {
    for (LevelRecords& level : levels) {
        level = {0, 0, -1, -1, 0, 0};
    }
    for (size_t i = 0; i < records.size(); ++i) {
        const GameRecord& r = records[i];
        if (!r.daily.empty()) {
            continue;
        }
        LevelRecords& level = levels[r.level - 1];
        const int index = static_cast<int>(i);
        // AUTO games leave the loop here, before the player's counts and bests are touched.
        if (r.autoMode) {
            ++level.autoPlayed;
            level.autoCleared += r.won ? 1 : 0;
            continue;
        }
        ++level.played;
        // A game quit early survived as long as the player chose.
        if (r.quit) {
            continue;
        }
        // Among equals the first stands, unless only a later one can be watched.
        const auto better = [&](int best, bool beats, bool equals) {
            // With 23.4 seconds and no replay standing, a later 23.4 with a replay takes its
            // place; a third 23.4 changes nothing, as the standing one now has a replay.
            return best < 0 || beats ||
                   (equals && records[static_cast<size_t>(best)].replay.empty() &&
                    !r.replay.empty());
        };
        const int survival = level.bestSurvival;
        // Arguments are worked out before the call, so each needs its own test for -1; the one
        // inside `better` comes too late to keep records[-1] from being read.
        if (better(survival, survival >= 0 && r.tenths > records[survival].tenths,
                   survival >= 0 && r.tenths == records[survival].tenths)) {
            level.bestSurvival = index;
        }
        // Only cleared games compete for the fewest hits, otherwise a game lost early with few
        // hits would win.
        if (r.won) {
            ++level.cleared;
            const int fewest = level.fewestHits;
            if (better(fewest, fewest >= 0 && r.hits < records[fewest].hits,
                       fewest >= 0 && r.hits == records[fewest].hits)) {
                level.fewestHits = index;
            }
        }
    }
}

std::vector<std::string> RecordsLines(const std::vector<GameRecord>& records) {
    LevelRecords levels[RecordLevels];
    SumRecords(records, levels);
    std::vector<std::string> lines;
    lines.push_back(
        "Level  Played  Cleared  Best survival  Fewest hits cleared  AUTO played, cleared");
    // Gathered while the rows are made and added last, so that the names stand below the whole
    // table.
    std::vector<std::string> replays;
    char row[160];
    for (int level = 1; level <= RecordLevels; ++level) {
        const LevelRecords& l = levels[level - 1];
        std::string best = "-";
        std::string fewest = "-";
        if (l.bestSurvival >= 0) {
            const GameRecord& r = records[static_cast<size_t>(l.bestSurvival)];
            best = Seconds(r.tenths) + " s";
            if (!r.replay.empty()) {
                replays.push_back("Level " + std::to_string(level) + " best survival: " + r.replay);
            }
        }
        if (l.fewestHits >= 0) {
            const GameRecord& r = records[static_cast<size_t>(l.fewestHits)];
            fewest = std::to_string(r.hits);
            // When one game holds both records its replay is listed once, under best survival.
            if (!r.replay.empty() && l.fewestHits != l.bestSurvival) {
                replays.push_back("Level " + std::to_string(level) + " fewest hits: " + r.replay);
            }
        }
        const std::string autoGames =
            l.autoPlayed == 0 ? "-"
                              : std::to_string(l.autoPlayed) + ", " + std::to_string(l.autoCleared);
        std::snprintf(row, sizeof row, "%3d  %7d  %7d  %-13s  %-19s  %s", level, l.played,
                      l.cleared, best.c_str(), fewest.c_str(), autoGames.c_str());
        lines.push_back(row);
    }
    int dailyPlayed = 0;
    int dailyCleared = 0;
    // SumRecords passes over daily games, so they are counted here, over all levels together and
    // with AUTO and quit games among those played.
    for (const GameRecord& r : records) {
        if (!r.daily.empty()) {
            ++dailyPlayed;
            dailyCleared += r.won ? 1 : 0;
        }
    }
    if (dailyPlayed > 0) {
        lines.push_back("Daily challenge: " + std::to_string(dailyPlayed) + " played, " +
                        std::to_string(dailyCleared) + " cleared");
    }
    if (!replays.empty()) {
        lines.push_back("");
        lines.push_back("Replays:");
        lines.insert(lines.end(), replays.begin(), replays.end());
    }
    return lines;
}

std::string ReplayFileName(const GameRecord& record) {
    std::string date = record.date;
    // "2026-12-15T18:35:02" becomes "2026-12-15_18-35-02", as a colon is not allowed in file names
    // on Windows.
    for (char& c : date) {
        c = c == 'T' ? '_' : (c == ':' ? '-' : c);
    }
    return date + (record.daily.empty() ? "" : "_daily-" + record.daily) + "_level-" +
           std::to_string(record.level) + (record.autoMode ? "_AUTO" : "") + "_" + Outcome(record) +
           ".replay";
}

bool IsPlainReplayName(const std::string& name) {
    // Refusing a leading dot rules out "." and ".." as well as hidden names, while dots further in
    // stay allowed for the ".replay" ending.
    if (name.empty() || name.size() > MaxReplayNameBytes || name[0] == '.') {
        return false;
    }
    for (char c : name) {
        // Slashes, backslashes and colons are left out, so a name cannot lead to another folder.
        // Spaces are left out too, which keeps the name a single word on its record line.
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) ||
                             c == '-' || c == '_' || c == '.';
        if (!allowed) {
            return false;
        }
    }
    return true;
}
