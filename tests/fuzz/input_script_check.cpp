#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "sim/input_script.h"

namespace {

constexpr uint64_t LongestRun = 1ull << 32;
// Enough of a walk to cover every run of a small script and run off its end.
constexpr uint64_t WalkedFrames = 4096;

// Lines as a script has them: split at '\n', a final '\n' opening no line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Nothing but spaces, tabs and carriage returns before any '#'.
bool Blank(const std::string& line) {
    for (char c : line) {
        if (c == '#') {
            return true;
        }
        if (c != ' ' && c != '\t' && c != '\r') {
            return false;
        }
    }
    return true;
}

std::string Trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r");
    return first == std::string::npos ? ""
                                      : s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Reads a number with the C library, as a second opinion on the parser's own
// digit loops: all of `digits` must be used and the value must fit.
bool ReadNumber(const std::string& digits, int base, uint64_t limit, uint64_t* value) {
    if (digits.empty() || digits.size() > 16 || digits[0] == '+' || digits[0] == '-' ||
        digits.find_first_of(" \t\r") != std::string::npos) {
        return false;
    }
    char* end = nullptr;
    *value = std::strtoull(digits.c_str(), &end, base);
    return *end == '\0' && *value <= limit;
}

// A run read from a line with content agrees with the line: its count, and
// its word when written in hexadecimal, or only key bits when written as names.
bool AgreesWithLine(const std::string& line, const ScriptRun& run) {
    const std::string content = line.substr(0, line.find('#'));
    const size_t star = content.find('*');
    const std::string held = Trimmed(content.substr(0, star));
    uint64_t count = 1;
    if (star != std::string::npos &&
        !ReadNumber(Trimmed(content.substr(star + 1)), 10, LongestRun, &count)) {
        return false;
    }
    if (count != run.frames) {
        return false;
    }
    if (held.size() > 2 && held[0] == '0' && (held[1] == 'x' || held[1] == 'X')) {
        uint64_t word = 0;
        return ReadNumber(held.substr(2), 16, 0xFFFFFFFFull, &word) && word == run.padBits;
    }
    constexpr uint32_t KeyBits = 0xBF;  // down left right up confirm slow auto
    return (run.padBits & ~KeyBits) == 0;
}

std::string AsHexRuns(const InputScript& script) {
    std::string text;
    char line[48];
    for (const ScriptRun& run : script.runs) {
        std::snprintf(line, sizeof line, "0x%08" PRIX32 "*%" PRIu64 "\n", run.padBits, run.frames);
        text += line;
    }
    return text;
}

bool SameRuns(const InputScript& a, const InputScript& b) {
    if (a.runs.size() != b.runs.size() || a.totalFrames != b.totalFrames) {
        return false;
    }
    for (size_t i = 0; i < a.runs.size(); ++i) {
        if (a.runs[i].padBits != b.runs[i].padBits || a.runs[i].frames != b.runs[i].frames) {
            return false;
        }
    }
    return true;
}

const char* CheckRejected(const std::vector<std::string>& lines, int line,
                          const std::string& reason) {
    if (line < 1 || static_cast<size_t>(line) > lines.size()) {
        return "the malformed line's number is outside the script";
    }
    if (!OneShortLine(reason)) {
        return "the reason is not one short line of text";
    }
    if (Blank(lines[line - 1])) {
        return "a blank or comment line reported as malformed";
    }
    // The report names the first malformed line: all before it reads.
    std::string before;
    for (int i = 0; i < line - 1; ++i) {
        before += lines[i] + "\n";
    }
    InputScript prefix{};
    int prefixLine = 0;
    std::string prefixReason;
    if (!ParseInputScript(before, &prefix, &prefixLine, &prefixReason)) {
        return "a line before the reported one is malformed too";
    }
    return nullptr;
}

const char* CheckAccepted(const std::vector<std::string>& lines, const InputScript& script) {
    const size_t withContent =
        lines.size() - static_cast<size_t>(std::count_if(lines.begin(), lines.end(), Blank));
    if (script.runs.size() != withContent) {
        return "not one run per line with content";
    }
    size_t next = 0;
    for (const std::string& line : lines) {
        if (!Blank(line) && !AgreesWithLine(line, script.runs[next++])) {
            return "a run disagrees with the numbers on its line";
        }
    }
    uint64_t total = 0;
    for (const ScriptRun& run : script.runs) {
        if (run.frames < 1 || run.frames > LongestRun) {
            return "a run length outside 1..2^32";
        }
        total += run.frames;
    }
    if (total != script.totalFrames) {
        return "totalFrames is not the sum of the runs";
    }
    // The same runs written as hexadecimal words read back the same, and a
    // second parse into a used script starts it afresh.
    InputScript again = script;
    int line = 0;
    std::string reason;
    if (!ParseInputScript(AsHexRuns(script), &again, &line, &reason) || !SameRuns(script, again)) {
        return "the runs written as hexadecimal words read differently";
    }
    // The cursor gives each run's word for its length, then nothing held.
    WordCursor cursor{0, 0};
    size_t run = 0;
    uint64_t frameInRun = 0;
    for (uint64_t frame = 0; frame < std::min(total + 2, WalkedFrames); ++frame) {
        uint32_t expected = 0;
        if (run < script.runs.size()) {
            expected = script.runs[run].padBits;
            if (++frameInRun == script.runs[run].frames) {
                ++run;
                frameInRun = 0;
            }
        }
        if (NextWord(script.runs, &cursor) != expected) {
            return "the cursor's word differs from the runs";
        }
    }
    return nullptr;
}

}  // namespace

const char* CheckInputScript(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = Lines(text);
    InputScript script{};
    int line = 0;
    std::string reason;
    if (!ParseInputScript(text, &script, &line, &reason)) {
        return CheckRejected(lines, line, reason);
    }
    if (!reason.empty()) {
        return "a reason given for a script that reads";
    }
    return CheckAccepted(lines, script);
}
