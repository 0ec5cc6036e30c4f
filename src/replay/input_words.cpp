/*
 * Turns lines such as left+slow*30 into runs of input words and back, and deals the runs out one
 * word per frame. Parsing splits a line at the star, then reads the count and the held keys
 * separately; formatting picks a form that the parser reads back to the same word. A caller's
 * result is written only once its part of the text has been accepted.
 */
#include "replay/input_words.h"

#include "input.h"
#include "replay/quote.h"

namespace {

struct KeyName {
    const char* name;
    uint32_t bit;
};

// Used for both reading and writing. The order here is the order of names in written lines, and
// renaming a key makes files that use the old name unreadable.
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
    // Eight digits fill the 32 bits exactly, so the value cannot overflow.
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
    // A bare 0x is too short for this branch and is refused below as an unknown key.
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
        // When no plus follows, npos as the length takes the rest of the text. A trailing plus
        // leaves an empty name, which is refused; a key named twice just sets the same bit again.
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
    // Twelve digits stay far below the 64-bit limit, so the range can be tested after the loop.
    // Leading zeros count towards the twelve.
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

}  // namespace

std::string LineContent(const std::string& line) {
    // With no '#', find gives npos and the whole line is kept.
    return Trim(line.substr(0, line.find('#')));
}

bool ParseWordRun(const std::string& content, WordRun* run, std::string* reason) {
    const size_t star = content.find('*');
    uint64_t count = 1;
    // No star means one frame, but a star with nothing after it is an error. Only the first star
    // splits, so left*2*3 fails on the count 2*3.
    if (star != std::string::npos && !ParseCount(Trim(content.substr(star + 1)), &count)) {
        *reason = "bad frame count '" + Quoted(Trim(content.substr(star + 1))) + "'";
        return false;
    }
    uint32_t word = 0;
    if (!ParseHeldKeys(Trim(content.substr(0, star)), &word, reason)) {
        return false;
    }
    *run = {word, count};
    return true;
}

std::string FormatWordRun(const WordRun& run) {
    std::string line;
    uint32_t named = 0;
    for (const KeyName& key : KeyNames) {
        if ((run.padBits & key.bit) != 0) {
            if (!line.empty()) {
                line.push_back('+');
            }
            line.append(key.name);
            named |= key.bit;
        }
    }
    if (run.padBits == 0) {
        line.push_back('.');
    } else if (named != run.padBits) {
        // Some bit has no name and would be lost, so the names are dropped and the whole word is
        // written as eight digits.
        static const char Digits[] = "0123456789abcdef";
        line.clear();
        line.append("0x");
        for (int shift = 28; shift >= 0; shift -= 4) {
            line.push_back(Digits[(run.padBits >> shift) & 0xF]);
        }
    }
    if (run.frames != 1) {
        line.push_back('*');
        line.append(std::to_string(run.frames));
    }
    return line;
}

uint32_t NextWord(const std::vector<WordRun>& runs, WordCursor* cursor) {
    if (cursor->run >= runs.size()) {
        return 0;
    }
    const WordRun& run = runs[cursor->run];
    // The cursor moves on as it hands out a run's last word. Runs of A for 2 frames and B for 1
    // give A, A, B, then 0 from there on.
    if (++cursor->frameInRun >= run.frames) {
        ++cursor->run;
        cursor->frameInRun = 0;
    }
    return run.padBits;
}
