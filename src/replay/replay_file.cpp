/*
 * Reads and writes the text of a replay: a header, runs of input words, state hashes at regular
 * frames and an end line. ParseReplay normalizes the file and hands each line to ReadLine, which
 * passes it on according to the section the Reader is in. The frame count grows as runs are read,
 * and it decides where a check must stand and where a run must stop. FormatReplay writes the same
 * order and cuts runs at the same frames, so the two must change together. Both hash the text
 * before the end line, which shows whether it was altered.
 */
#include "replay/replay_file.h"

#include <algorithm>
#include <cstdio>

#include "replay/daily.h"
#include "replay/quote.h"
#include "replay/words.h"

namespace {

// ParseReplay compares and skips exactly these 16 characters, the final space included.
constexpr const char* Magic = "pyroskip replay ";

bool ParseDecimal(const std::string& digits, uint64_t limit, uint64_t* value) {
    // Nineteen digits cannot overflow 64 bits, so the sum needs no check on the way; only the
    // finished number is held against `limit`.
    if (digits.empty() || digits.size() > 19) {
        return false;
    }
    uint64_t result = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return false;
        }
        result = result * 10 + static_cast<uint64_t>(c - '0');
    }
    if (result > limit) {
        return false;
    }
    *value = result;
    return true;
}

// Takes just the form HashText writes: all 16 digits, leading zeros included, with small letters.
// "00000000000000ff" gives 255, while "ff" and capital letters are refused.
bool ParseHash(const std::string& digits, uint64_t* hash) {
    if (digits.size() != 16) {
        return false;
    }
    uint64_t value = 0;
    for (char c : digits) {
        uint64_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint64_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<uint64_t>(c - 'a' + 10);
        } else {
            return false;
        }
        value = value * 16 + digit;
    }
    *hash = value;
    return true;
}

std::string HashText(uint64_t hash) {
    // Sixteen digits and the closing zero.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Where the reader is: the header's lines come in a fixed order, then the
// frames and their checks, then the end line and nothing after it.
enum class Section { Game, Seeds, Start, Frames, Ended };

// What the line readers share. `lineStart` counts in the text that PlainLines returns, not in the
// file, and `contentHash` has its value only once ReadLine meets the end line.
struct Reader {
    Replay* replay;
    Section section;
    size_t lineStart;  // byte offset of the current line
    uint64_t contentHash;
};

bool Fail(std::string* error, int line, const std::string& reason) {
    *error = "line " + std::to_string(line) + ": " + reason;
    return false;
}

// The next frame whose check must follow it, counted from `start`. With 10 frames per check and a
// start of 100, totals of 100 to 109 give frame 109 and a total of 110 gives 119. Totals before
// the start are handled apart, because division rounds toward zero and a total of 85 would
// otherwise give frame 99.
int64_t NextCheckFrame(const Replay& replay) {
    const int64_t kept = replay.totalFrames - replay.start;
    if (kept < 0) {
        return replay.start + FramesPerCheck - 1;
    }
    return replay.start + (kept / FramesPerCheck + 1) * FramesPerCheck - 1;
}

bool ReadHeader(Reader* reader, const std::vector<std::string>& words, int line,
                std::string* error) {
    Replay& replay = *reader->replay;
    // The daily line is optional, stands only between seeds and start, and leaves the section
    // unchanged. A second one fails this test and is answered with "'start' expected".
    if (reader->section == Section::Start && words[0] == "daily" && replay.daily.empty()) {
        if (words.size() != 2 || !IsDailyDate(words[1])) {
            return Fail(error, line, "'daily' takes a date, YYYY-MM-DD");
        }
        replay.daily = words[1];
        return true;
    }
    // Indexed by the section's number, so these words must keep the order of the first three
    // values of Section.
    const char* expected[] = {"game", "seeds", "start"};
    const int index = static_cast<int>(reader->section);
    if (words[0] != expected[index]) {
        return Fail(
            error, line,
            "'" + std::string(expected[index]) + "' expected, not '" + Quoted(words[0]) + "'");
    }
    uint64_t a = 0;
    uint64_t b = 0;
    if (reader->section == Section::Game) {
        if (words.size() != 2 || words[1].size() > 40) {
            return Fail(error, line, "'game' takes one version");
        }
        replay.gameVersion = words[1];
        reader->section = Section::Seeds;
    } else if (reader->section == Section::Seeds) {
        // The limit makes the casts to 32 bits below lossless.
        if (words.size() != 3 || !ParseDecimal(words[1], 0xFFFFFFFFull, &a) ||
            !ParseDecimal(words[2], 0xFFFFFFFFull, &b)) {
            return Fail(error, line, "'seeds' takes two numbers from 0 to 4294967295");
        }
        replay.seeds = {static_cast<uint32_t>(a), static_cast<uint32_t>(b)};
        reader->section = Section::Start;
    } else {
        // Two limits, one after the other: a number no replay could hold is no frame number at
        // all, while one that is merely too large for a run-up gets a message saying so.
        if (words.size() != 2 ||
            !ParseDecimal(words[1], static_cast<uint64_t>(MaxReplayFrames) - 1, &a)) {
            return Fail(error, line, "'start' takes a frame number");
        }
        if (a > static_cast<uint64_t>(MaxRunUpFrames)) {
            return Fail(error, line,
                        "a run-up of " + words[1] + " frames, longer than the " +
                            std::to_string(MaxRunUpFrames) + " (an hour) a replay may have");
        }
        replay.start = static_cast<int64_t>(a);
        reader->section = Section::Frames;
    }
    return true;
}

bool ReadCheck(Reader* reader, const std::vector<std::string>& words, int line,
               std::string* error) {
    Replay& replay = *reader->replay;
    uint64_t frame = 0;
    uint64_t hash = 0;
    if (words.size() != 3 ||
        !ParseDecimal(words[1], static_cast<uint64_t>(MaxReplayFrames), &frame) ||
        !ParseHash(words[2], &hash)) {
        return Fail(error, line, "'check' takes a frame number and 16 hexadecimal digits");
    }
    // A check stands right after the frame it covers: totalFrames is a count, so the last frame
    // read is totalFrames - 1. The count must have reached a check point, and the last condition
    // refuses a second check of the same frame.
    if (!IsCheckFrame(replay.start, replay.totalFrames) ||
        static_cast<int64_t>(frame) != replay.totalFrames - 1 ||
        (!replay.checks.empty() && replay.checks.back().frame == replay.totalFrames - 1)) {
        return Fail(error, line, "a check of frame " + words[1] + " does not belong here");
    }
    replay.checks.push_back({static_cast<int64_t>(frame), hash});
    return true;
}

bool ReadEnd(Reader* reader, const std::vector<std::string>& words, int line, std::string* error) {
    Replay& replay = *reader->replay;
    uint64_t frames = 0;
    uint64_t stateHash = 0;
    uint64_t contentHash = 0;
    if (words.size() != 4 ||
        !ParseDecimal(words[1], static_cast<uint64_t>(MaxReplayFrames), &frames) ||
        !ParseHash(words[2], &stateHash) || !ParseHash(words[3], &contentHash)) {
        return Fail(error, line,
                    "'end' takes the frame count and two hashes of 16 hexadecimal digits");
    }
    // Frames are counted from 0 and include the run-up, so the total here is that of all runs and
    // not just of those after the start.
    if (static_cast<int64_t>(frames) != replay.totalFrames) {
        return Fail(error, line,
                    "the end line counts " + words[1] + " frames, the lines before it " +
                        std::to_string(replay.totalFrames));
    }
    if (replay.totalFrames <= replay.start) {
        return Fail(error, line, "no frame after the start");
    }
    // When the last frame is also a check frame its check line is still required; the state hash
    // on the end line does not stand in for it.
    if (IsCheckFrame(replay.start, replay.totalFrames) &&
        (replay.checks.empty() || replay.checks.back().frame != replay.totalFrames - 1)) {
        return Fail(error, line,
                    "a check of frame " + std::to_string(replay.totalFrames - 1) +
                        " belongs before the end line");
    }
    // The end line's state hash becomes the last check. A replay that ends on a check frame
    // therefore has two entries for that frame, which FormatReplay writes back as a check line and
    // an end line.
    replay.checks.push_back({replay.totalFrames - 1, stateHash});
    // A different content hash does not refuse the replay; it is only noted, so a caller that
    // cares must look at this flag.
    replay.contentIntact = contentHash == reader->contentHash;
    reader->section = Section::Ended;
    return true;
}

bool ReadFrames(Reader* reader, const std::string& content, int line, std::string* error) {
    Replay& replay = *reader->replay;
    WordRun run{};
    std::string reason;
    if (!ParseWordRun(content, &run, &reason)) {
        return Fail(error, line, reason);
    }
    // Once a check point is reached no further run is taken until its check has been read.
    if (IsCheckFrame(replay.start, replay.totalFrames) &&
        (replay.checks.empty() || replay.checks.back().frame != replay.totalFrames - 1)) {
        return Fail(error, line,
                    "a check of frame " + std::to_string(replay.totalFrames - 1) + " belongs here");
    }
    // The room left is compared before anything is added, so a huge run cannot overflow the sum.
    // totalFrames never exceeds MaxReplayFrames, which keeps the subtraction from going negative.
    if (static_cast<uint64_t>(MaxReplayFrames - replay.totalFrames) < run.frames) {
        return Fail(error, line, "longer than a day of frames");
    }
    const int64_t end = replay.totalFrames + static_cast<int64_t>(run.frames);
    // A run may end on a check frame but not go past it. With 10 frames per check, a start of 100
    // and 95 frames read, a run of 15 ends on frame 109 and is taken, while one of 16 is refused.
    // This must come before totalFrames is moved on, as NextCheckFrame depends on it.
    if (end > replay.start && end - 1 > NextCheckFrame(replay)) {
        return Fail(error, line,
                    "the run goes past frame " + std::to_string(NextCheckFrame(replay)) +
                        ", whose check belongs after it");
    }
    replay.runs.push_back(run);
    replay.totalFrames = end;
    return true;
}

// Decodes each character and refuses the line at the first bad one. A length of 0 marks a byte
// that cannot start a character, and `least` is the smallest code that needs the given length.
bool IsUtf8(const std::string& line) {
    size_t i = 0;
    while (i < line.size()) {
        const unsigned char lead = static_cast<unsigned char>(line[i]);
        size_t length = 1;
        uint32_t least = 0;
        uint32_t code = lead;
        if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            least = 0x10000;
            code = lead & 0x07u;
        } else if (lead >= 0xE0) {
            // Leads above 0xF4 land in this branch too, and get length 0.
            length = lead <= 0xEF ? 3 : 0;
            least = 0x800;
            code = lead & 0x0Fu;
        } else if (lead >= 0xC2) {
            length = 2;
            least = 0x80;
            code = lead & 0x1Fu;
        } else if (lead >= 0x80) {
            length = 0;
        }
        if (length == 0 || i + length > line.size()) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(line[i + k]);
            if ((next & 0xC0u) != 0x80u) {
                return false;
            }
            code = (code << 6) | (next & 0x3Fu);
        }
        // Refuses codes written longer than needed, codes past the end of Unicode and surrogates.
        // The bytes E0 80 AF decode to 0x2F, which is below 0x800, so they fail.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

// The writer's own lines: without an editor's byte order mark, and with
// each CRLF line end read as LF.
std::string PlainLines(const std::string& file) {
    const size_t from = file.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::string text;
    text.reserve(file.size() - from);
    for (size_t i = from; i < file.size(); ++i) {
        // Only a carriage return right before a newline is dropped; a lone one stays in the text.
        // Since hashing is done on the result, a replay saved with CRLF line ends still matches
        // its content hash.
        if (file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n') {
            continue;
        }
        text += file[i];
    }
    return text;
}

bool ReadLine(Reader* reader, const std::string& text, const std::string& line, int number,
              std::string* error) {
    // The end line closes the file: not even a blank line follows it.
    if (reader->section == Section::Ended) {
        return Fail(error, number, "text after the end line");
    }
    if (!IsUtf8(line)) {
        return Fail(error, number, "not UTF-8 text");
    }
    const std::string content = LineContent(line);
    // Lines without content are allowed in every section before the end, and leaving here keeps
    // the code below from reading words[0] of nothing.
    if (content.empty()) {
        return true;
    }
    const std::vector<std::string> words = SplitWords(content);
    if (reader->section != Section::Frames) {
        return ReadHeader(reader, words, number, error);
    }
    if (words[0] == "check") {
        return ReadCheck(reader, words, number, error);
    }
    if (words[0] == "end") {
        // Covers every byte before the end line, blank lines included, just as FormatReplay hashes
        // its text before adding that line. It must be set before ReadEnd compares it.
        reader->contentHash = HashBytes(HashStart, text.data(), reader->lineStart);
        return ReadEnd(reader, words, number, error);
    }
    return ReadFrames(reader, content, number, error);
}

}  // namespace

// Mixes in one byte at a time, wrapping at 64 bits, and returns a value that can be passed in
// again to go on with more bytes. The cast to unsigned char gives bytes above 0x7F the same value
// whether or not char is signed.
uint64_t HashBytes(uint64_t hash, const char* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Here `frame` is a count of frames, so true means that frame - 1 has a check. With 10 frames per
// check and a start of 100 it holds for 110 and 120, but not for 100 itself.
bool IsCheckFrame(int64_t start, int64_t frame) {
    return frame > start && (frame - start) % FramesPerCheck == 0;
}

// Fills `*replay` as it goes, so after a failure it may hold part of a replay. The format version
// is checked before the rest, so a file in another format is named as such and not called cut
// short.
bool ParseReplay(const std::string& file, Replay* replay, std::string* error) {
    *replay = {};
    // Before anything else, so that every reader says the same of a big file.
    if (file.size() > MaxReplayBytes) {
        *error =
            "longer than " + std::to_string(MaxReplayBytes >> 20) + " MiB, too long for a replay";
        return false;
    }
    const std::string text = PlainLines(file);
    const size_t firstEnd = text.find('\n');
    // Without any newline the first 80 bytes are enough to judge the header.
    const std::string first = text.substr(0, firstEnd == std::string::npos ? 80 : firstEnd);
    if (first.compare(0, 16, Magic) != 0) {
        *error = "not a pyroskip replay";
        return false;
    }
    const std::string version = LineContent(first.substr(16));
    if (version != std::to_string(ReplayFormatVersion)) {
        *error = "replay format version '" + Quoted(version) + "'; this game reads version " +
                 std::to_string(ReplayFormatVersion);
        return false;
    }
    // The writer ends every line: a file cut anywhere but after its last line
    // is caught here, and one cut after a line by the missing end line.
    if (text.back() != '\n') {
        *error = "cut short: its last line is unfinished";
        return false;
    }
    // The text is known to end in a newline by now, so `firstEnd` is a real position and every
    // search for a line end in the loop succeeds.
    Reader reader = {replay, Section::Game, firstEnd + 1, 0};
    int number = 1;
    while (reader.lineStart < text.size()) {
        const size_t end = text.find('\n', reader.lineStart);
        ++number;
        if (!ReadLine(&reader, text, text.substr(reader.lineStart, end - reader.lineStart), number,
                      error)) {
            return false;
        }
        // Moved on only after ReadLine, which needs the start of the line it is reading to know
        // how much text to hash.
        reader.lineStart = end + 1;
    }
    if (reader.section != Section::Ended) {
        *error = "cut short: no end line after line " + std::to_string(number);
        return false;
    }
    return true;
}

// Writes the lines in the order ReadHeader and ReadLine expect. The frame count comes from the
// runs themselves, not from replay.totalFrames.
std::string FormatReplay(const Replay& replay) {
    std::string text = std::string(Magic) + std::to_string(ReplayFormatVersion) + "\n";
    text += "game " + replay.gameVersion + "\n";
    text += "seeds " + std::to_string(replay.seeds.platformStart) + " " +
            std::to_string(replay.seeds.startUp) + "\n";
    if (!replay.daily.empty()) {
        text += "daily " + replay.daily + "\n";
    }
    text += "start " + std::to_string(replay.start) + "\n";
    int64_t frame = 0;
    size_t check = 0;
    for (const WordRun& whole : replay.runs) {
        WordRun left = whole;
        while (left.frames > 0) {
            // A run is cut at each check frame it covers.
            WordRun piece = left;
            // A run that ends within the run-up is written whole. With 10 frames per check, a
            // start of 100 and 95 frames written, a run of 30 becomes pieces of 15, 10 and 5,
            // ending at 110, 120 and 125. Each piece has at least one frame, so the loop comes to
            // an end.
            if (frame + static_cast<int64_t>(piece.frames) > replay.start) {
                int64_t next = std::max(frame, replay.start);
                while (!IsCheckFrame(replay.start, next + 1)) {
                    ++next;
                }
                piece.frames = std::min(piece.frames, static_cast<uint64_t>(next + 1 - frame));
            }
            text += FormatWordRun(piece) + "\n";
            frame += static_cast<int64_t>(piece.frames);
            left.frames -= piece.frames;
            // Checks are taken in turn, so they must be sorted by frame. One for a last frame
            // between check points gets no line here and appears only on the end line.
            if (IsCheckFrame(replay.start, frame) && check < replay.checks.size() &&
                replay.checks[check].frame == frame - 1) {
                text += "check " + std::to_string(frame - 1) + " " +
                        HashText(replay.checks[check].hash) + "\n";
                ++check;
            }
        }
    }
    // Taken before the end line is added, because that line carries the hash and cannot be part of
    // it.
    const uint64_t content = HashBytes(HashStart, text.data(), text.size());
    const uint64_t last = replay.checks.empty() ? HashStart : replay.checks.back().hash;
    text += "end " + std::to_string(frame) + " " + HashText(last) + " " + HashText(content) + "\n";
    return text;
}
