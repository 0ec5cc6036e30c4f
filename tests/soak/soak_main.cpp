// The soak: the whole game in-process on the headless backend for a long run
// of seeded random play, every frame checked against the rules. A broken rule
// prints the seed and frame that bring it back, and the exit status is 1.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform.h"
#include "platform/headless/headless.h"
#include "play/play_state.h"
#include "replay/frame_step.h"
#include "shell/shell.h"
#include "soak/soak_input.h"
#include "soak/soak_watch.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count of live heap bytes (GCC ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

// Longer than both MemoryMarkFrame and CoverageFrames, so a run without --frames also goes through
// the heap comparison and the coverage check.
constexpr int64_t DefaultFrames = 200000;
// The heap after this many frames is the yardstick for the end of the run.
constexpr int64_t MemoryMarkFrame = 10000;
// Runs at least this long must have been through every level, a loss, a win,
// AUTO and the corridor display both on and off.
constexpr int64_t CoverageFrames = 20000;
const char* const Usage = "usage: pyroskip-soak [--seed N] [--frames N] [--script FILE]";

// Both branches count live heap bytes, not pages held by the process, so main can compare two
// readings exactly and treat a single extra byte as growth.
size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// Takes the second field of statm, resident pages, and counts 4 KiB for each page. A file that
// cannot be opened or parsed gives 0; the figure is only printed and does not affect the exit
// status.
long ResidentKiB() {
    long pages = 0;
    long resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm != nullptr) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * 4;
}

// Takes plain decimal digits only: no sign, no blanks, no empty text. Nineteen digits at most keep
// the sum from wrapping, since 9999999999999999999 still fits in 64 bits. A number over the limit
// is stored in *value all the same, so the caller must use it only after a true result.
bool ParseNumber(const char* text, uint64_t limit, uint64_t* value) {
    if (*text == '\0' || std::strlen(text) > 19) {
        return false;
    }
    uint64_t result = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') {
            return false;
        }
        result = result * 10 + static_cast<uint64_t>(*c - '0');
    }
    *value = result;
    return result <= limit;
}

// Arguments are read in pairs of flag and value, and a repeated flag takes its last value.
// Defaults are the caller's: what is not named on the command line stays untouched. A --script
// without a value drops through to the error below, as it is neither of the number flags.
bool ParseArgs(int argc, char** argv, uint32_t* seed, int64_t* frames, const char** script) {
    for (int i = 1; i < argc; i += 2) {
        if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc) {
            *script = argv[i + 1];
            continue;
        }
        uint64_t value = 0;
        const bool isSeed = std::strcmp(argv[i], "--seed") == 0;
        const bool isFrames = std::strcmp(argv[i], "--frames") == 0;
        // The test for a missing value stands before ParseNumber, which would otherwise be handed
        // the null pointer at argv[argc].
        if ((!isSeed && !isFrames) || i + 1 >= argc ||
            !ParseNumber(argv[i + 1], isSeed ? 0xFFFFFFFFull : 0x7FFFFFFFull, &value)) {
            std::fprintf(stderr, "pyroskip-soak: bad argument '%s'\n%s\n", argv[i], Usage);
            return false;
        }
        if (isSeed) {
            *seed = static_cast<uint32_t>(value);
        } else {
            *frames = static_cast<int64_t>(value);
        }
    }
    return true;
}

void PrintTally(const SoakTally& t, int64_t frames) {
    std::printf("frames %" PRId64 ": title %" PRId64 ", play %" PRId64 ", game over %" PRId64
                ", game clear %" PRId64 "\n",
                frames, t.framesOn[Title], t.framesOn[Play], t.framesOn[GameOver],
                t.framesOn[GameClear]);
    std::printf("games per level 1..5: %d %d %d %d %d; AUTO off/on %d/%d; display off/on %d/%d\n",
                t.gamesAtLevel[1], t.gamesAtLevel[2], t.gamesAtLevel[3], t.gamesAtLevel[4],
                t.gamesAtLevel[5], t.gamesWithAuto[0], t.gamesWithAuto[1], t.gamesWithDisplay[0],
                t.gamesWithDisplay[1]);
    std::printf("lost %d, won %d, hits %d\n", t.lost, t.won, t.hits);
}

// What a run of CoverageFrames or more must have been through.
const char* MissingCoverage(const SoakTally& t) {
    // The tally counts a game when it starts, so a level is covered even if its game is still
    // running when the frames are used up.
    for (int level = 1; level <= 5; ++level) {
        if (t.gamesAtLevel[level] == 0) {
            return "a level was never played";
        }
    }
    if (t.lost == 0 || t.won == 0) {
        return "no game was lost or none was won";
    }
    if (t.gamesWithAuto[0] == 0 || t.gamesWithAuto[1] == 0) {
        return "AUTO was not both on and off";
    }
    if (t.gamesWithDisplay[0] == 0 || t.gamesWithDisplay[1] == 0) {
        return "the corridor display was not both on and off";
    }
    return nullptr;
}

// The input words as a script for pyroskip-sim, which then replays this
// very game: one line per run of equal words.
struct ScriptWriter {
    FILE* file;
    uint32_t word;
    int64_t count;
};

// Writes the pending run as one line, for example 0x1*7 for seven frames of word 0x1. Without a
// file nothing is written, but the count is still reset so that the next run starts at zero.
void FlushScript(ScriptWriter* writer) {
    if (writer->file != nullptr && writer->count > 0) {
        std::fprintf(writer->file, "0x%" PRIx32 "*%" PRId64 "\n", writer->word, writer->count);
    }
    writer->count = 0;
}

void AddToScript(ScriptWriter* writer, uint32_t word) {
    if (writer->count > 0 && word != writer->word) {
        FlushScript(writer);
    }
    writer->word = word;
    ++writer->count;
}

SoakInput input;
SoakWatch watch;
// Zeroed as a static, so without --script the file stays null and the count starts at 0; both
// functions above rely on that.
ScriptWriter script;

}  // namespace

// Exit status 2 means a bad argument or a script file that could not be written; 1 means that the
// platform did not start or that a check failed.
int main(int argc, char** argv) {
    uint32_t seed = 1;
    int64_t frames = DefaultFrames;
    const char* scriptPath = nullptr;
    if (!ParseArgs(argc, argv, &seed, &frames, &scriptPath)) {
        return 2;
    }
    if (scriptPath != nullptr) {
        script.file = std::fopen(scriptPath, "w");
        if (script.file == nullptr) {
            std::fprintf(stderr, "pyroskip-soak: %s: cannot write\n", scriptPath);
            return 2;
        }
    }
    headless = {};
    // The platform and the input generator get the same seed, so the one number printed on failure
    // is enough to set up both again. It has to be in place before InitPlatform.
    headless.seed = seed;
    if (InitPlatform() != 0) {
        std::fprintf(stderr, "pyroskip-soak: the headless platform did not start\n");
        return 1;
    }
    StartUp();
    StartSoakInput(&input, seed);
    // The watch copies its baseline from the live game state, so this comes after StartUp and
    // before the first StepFrame.
    StartSoakWatch(&watch);
    size_t heapAtMark = 0;
    FrameStep step = PollStep(nullptr);
    for (int64_t frame = 0; frame < frames; ++frame) {
        // The word is chosen for the screen as it stands before the step. The same word then goes
        // to the platform, the script and the check, which must agree on what was held in this
        // frame.
        const uint32_t pad = NextSoakWord(&input, currentScreen, options);
        headless.padBits = pad;
        AddToScript(&script, pad);
        StepFrame(&step);
        Present();
        if (!CheckSoakFrame(&watch, pad)) {
            // Frames count from 0, so a failure on frame 41 is reproduced with --frames 42, which
            // makes the failing frame the last one.
            std::fprintf(stderr,
                         "pyroskip-soak: seed %" PRIu32 " frame %" PRId64 " (input 0x%" PRIx32
                         ", screen %d): %s\n"
                         "reproduce with: pyroskip-soak --seed %" PRIu32 " --frames %" PRId64 "\n",
                         seed, frame, pad, currentScreen, watch.why, seed, frame + 1);
            return 1;
        }
        if (frame + 1 == MemoryMarkFrame) {
            heapAtMark = HeapInUse();
        }
    }
    FlushScript(&script);
    // Buffered output may reach the disk only on closing, so a failed write can first show up
    // here; hence the result of fclose is checked too.
    if (script.file != nullptr && std::fclose(script.file) != 0) {
        std::fprintf(stderr, "pyroskip-soak: %s: write failed\n", scriptPath);
        return 2;
    }
    // Measured while the platform is still up, as it was at the mark; after ShutdownPlatform the
    // two readings would no longer describe the same state.
    const size_t heapAtEnd = HeapInUse();
    const long residentAtEnd = ResidentKiB();
    ShutdownPlatform();

    std::printf("seed %" PRIu32 "\n", seed);
    PrintTally(watch.tally, frames);
    std::printf("heap in use: %zu bytes after %" PRId64
                " frames, %zu at the end; resident %ld KiB\n",
                heapAtMark, MemoryMarkFrame, heapAtEnd, residentAtEnd);
    // Pushes the report out before any failure message below goes to stderr, which keeps the two
    // in order when they share a terminal or log.
    std::fflush(stdout);
    // In a shorter run the mark was never taken and heapAtMark is still 0, so the comparison would
    // fail every time without the first condition.
    if (frames >= MemoryMarkFrame && heapAtEnd > heapAtMark) {
        std::fprintf(stderr,
                     "pyroskip-soak: seed %" PRIu32
                     ": the heap grew by %zu bytes after frame %" PRId64 "\n",
                     seed, heapAtEnd - heapAtMark, MemoryMarkFrame);
        return 1;
    }
    if (frames >= CoverageFrames) {
        if (const char* missing = MissingCoverage(watch.tally)) {
            std::fprintf(stderr, "pyroskip-soak: seed %" PRIu32 ", %" PRId64 " frames: %s\n", seed,
                         frames, missing);
            return 1;
        }
    }
    return 0;
}
