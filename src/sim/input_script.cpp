#include "sim/input_script.h"

#include <cstring>

#include "input.h"
#include "sim/quote.h"

namespace {

// Counts beyond this are surely mistakes: it is over a year at 60 frames a second.
constexpr uint64_t MaxRunFrames = 1ull << 32;

struct KeyName {
    const char* name;
    uint32_t bit;
};

constexpr KeyName KeyNames[] = {
    {"down", BitDown},       {"left", BitLeft}, {"right", BitRight}, {"up", BitUp},
    {"confirm", BitConfirm}, {"slow", BitSlow}, {"auto", BitAuto},
};

std::string Trim(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    const size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

bool ParseHexWord(const std::string& digits, uint32_t* word) {
    if (digits.empty() || digits.size() > 8) {
        return false;
    }
    uint32_t value = 0;
    for (char c : digits) {
        uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        } else {
            return false;
        }
        value = value * 16 + digit;
    }
    *word = value;
    return true;
}

bool ParseHeldKeys(const std::string& held, uint32_t* word, std::string* reason) {
    if (held == ".") {
        *word = 0;
        return true;
    }
    if (held.size() > 2 && held[0] == '0' && (held[1] == 'x' || held[1] == 'X')) {
        if (!ParseHexWord(held.substr(2), word)) {
            *reason = "bad hexadecimal word '" + Quoted(held) + "'";
            return false;
        }
        return true;
    }
    uint32_t bits = 0;
    size_t start = 0;
    while (true) {
        const size_t plus = held.find('+', start);
        const std::string name =
            held.substr(start, plus == std::string::npos ? plus : plus - start);
        bool known = false;
        for (const KeyName& key : KeyNames) {
            if (name == key.name) {
                bits |= key.bit;
                known = true;
            }
        }
        if (!known) {
            *reason = "unknown key '" + Quoted(name) + "'";
            return false;
        }
        if (plus == std::string::npos) {
            break;
        }
        start = plus + 1;
    }
    *word = bits;
    return true;
}

bool ParseCount(const std::string& digits, uint64_t* count) {
    if (digits.empty() || digits.size() > 12) {
        return false;
    }
    uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value == 0 || value > MaxRunFrames) {
        return false;
    }
    *count = value;
    return true;
}

bool ParseLine(const std::string& line, InputScript* script, std::string* reason) {
    const std::string content = Trim(line.substr(0, line.find('#')));
    if (content.empty()) {
        return true;
    }
    const size_t star = content.find('*');
    uint64_t count = 1;
    if (star != std::string::npos && !ParseCount(Trim(content.substr(star + 1)), &count)) {
        *reason = "bad frame count '" + Quoted(Trim(content.substr(star + 1))) + "'";
        return false;
    }
    uint32_t word = 0;
    if (!ParseHeldKeys(Trim(content.substr(0, star)), &word, reason)) {
        return false;
    }
    script->runs.push_back({word, count});
    script->totalFrames += count;
    return true;
}

}  // namespace

bool ParseInputScript(const std::string& text, InputScript* script, int* errorLine,
                      std::string* errorReason) {
    script->runs.clear();
    script->totalFrames = 0;
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        ++lineNumber;
        if (!ParseLine(text.substr(start, end - start), script, errorReason)) {
            *errorLine = lineNumber;
            return false;
        }
        start = end + 1;
    }
    return true;
}

uint32_t NextScriptWord(const InputScript& script, ScriptCursor* cursor) {
    if (cursor->run >= script.runs.size()) {
        return 0;
    }
    const ScriptRun& run = script.runs[cursor->run];
    if (++cursor->frameInRun >= run.frames) {
        ++cursor->run;
        cursor->frameInRun = 0;
    }
    return run.padBits;
}
