/*
 * Feeds arbitrary bytes to ParseReplay and returns nullptr when the outcome keeps every rule
 * tested here, or a fixed text naming the first one broken. CheckReplayFile parses the bytes and,
 * if they hold no CR and no leading byte order mark, parses EditorCopy's rewriting of them too and
 * expects the same verdict. A refusal then only has to give one short line as its reason, while an
 * accepted replay goes on to CheckAccepted, which tests its numbers and its round trip through
 * FormatReplay.
 */
#include <string>

#include "fuzz/fuzz_checks.h"
#include "replay/replay_file.h"

namespace {

// The sizes are compared before the loops, so each index is within both vectors. contentIntact is
// left out and callers test it themselves: a replay read as not intact must still come back intact
// once written again.
bool SameReplay(const Replay& a, const Replay& b) {
    if (a.gameVersion != b.gameVersion || a.seeds.platformStart != b.seeds.platformStart ||
        a.seeds.startUp != b.seeds.startUp || a.start != b.start ||
        a.totalFrames != b.totalFrames || a.runs.size() != b.runs.size() ||
        a.checks.size() != b.checks.size()) {
        return false;
    }
    for (size_t i = 0; i < a.runs.size(); ++i) {
        if (a.runs[i].padBits != b.runs[i].padBits || a.runs[i].frames != b.runs[i].frames) {
            return false;
        }
    }
    for (size_t i = 0; i < a.checks.size(); ++i) {
        if (a.checks[i].frame != b.checks[i].frame || a.checks[i].hash != b.checks[i].hash) {
            return false;
        }
    }
    return true;
}

// An editor's copy: a byte order mark, and CRLF for every LF.
std::string EditorCopy(const std::string& text) {
    std::string copy = "\xEF\xBB\xBF";
    for (char c : text) {
        copy += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return copy;
}

const char* CheckAccepted(const Replay& replay) {
    uint64_t frames = 0;
    for (const WordRun& run : replay.runs) {
        if (run.frames == 0) {
            return "a run of no frames";
        }
        frames += run.frames;
    }
    if (static_cast<int64_t>(frames) != replay.totalFrames ||
        replay.totalFrames > MaxReplayFrames) {
        return "the frame count is not the runs' sum, or over a day";
    }
    // With start at least 0, requiring it below totalFrames also rules out a replay of no frames:
    // no runs sum to 0, and a start of 0 is not below 0.
    if (replay.start < 0 || replay.start > MaxRunUpFrames || replay.start >= replay.totalFrames) {
        return "a start outside the run-up's bound or past the last frame";
    }
    int64_t previous = replay.start - 1;
    for (const ReplayCheck& check : replay.checks) {
        if (check.frame < previous || check.frame < replay.start) {
            return "checks out of order";
        }
        previous = check.frame;
    }
    // empty() is asked first because back() on an empty vector is undefined. Frames count from 0,
    // so a replay of 300 frames must end with a check of frame 299.
    if (replay.checks.empty() || replay.checks.back().frame != replay.totalFrames - 1) {
        return "no checksum of the last frame";
    }
    // What the writer makes of it reads back the same, and intact.
    Replay again;
    std::string error;
    if (!ParseReplay(FormatReplay(replay), &again, &error) || !SameReplay(replay, again) ||
        !again.contentIntact) {
        return "the replay written again reads differently";
    }
    return nullptr;
}

}  // namespace

const char* CheckReplayFile(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Replay replay;
    std::string error;
    const bool read = ParseReplay(text, &replay, &error);
    // An editor's copy of a file of plain lines gets the same verdict.
    if (text.find('\r') == std::string::npos && text.compare(0, 3, "\xEF\xBB\xBF") != 0) {
        // Texts with a CR or a leading mark never get here: EditorCopy would turn their CRLF into
        // CR CR LF, or put a second mark before the first.
        Replay copy;
        std::string copyError;
        const bool copyRead = ParseReplay(EditorCopy(text), &copy, &copyError);
        if (copyRead != read ||
            (read && (!SameReplay(replay, copy) || copy.contentIntact != replay.contentIntact))) {
            return "a copy with a byte order mark and CRLF reads differently";
        }
        if (!read && copyError != error && text.size() + text.size() / 2 < MaxReplayBytes) {
            return "a copy with a byte order mark and CRLF is refused for another reason";
        }
    }
    if (!read) {
        return OneShortLine(error) ? nullptr : "the reason is not one short line of text";
    }
    return CheckAccepted(replay);
}
