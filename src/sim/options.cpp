/*
 * Reads the runner's command line in two stages. A loop takes the arguments from left to right,
 * checks each value by itself and stores it, so a repeated option overwrites the earlier one.
 * Checks after the loop then refuse combinations that contradict each other, and because they look
 * at the stored result, the order of the options does not matter to them. Both stages stop at the
 * first problem with the reason in *error, which can leave the options partly filled.
 */
#include "sim/options.h"

#include <cstring>

#include "replay/daily.h"
#include "replay/quote.h"

const char* const SimUsage =
    "usage: pyroskip-sim [--seed N] [--input FILE] [--frames N] [--trace FILE]\n"
    "                    [--calls FILE] [--png DIR [--every K]] [--calm]\n"
    "                    [--language ja|en] [--daily YYYY-MM-DD] [--record FILE] [--help]\n"
    "       pyroskip-sim --replay FILE [--verify] [--trace FILE] [--calls FILE] [--png DIR]\n"
    "       pyroskip-sim --replay FILE --submit URL --name NAME\n"
    "Plays the game without a window, from an input script, into files.\n"
    "  --seed N      seed of the random generator (0..4294967295, default 0)\n"
    "  --input FILE  input script, one frame per line or HELD*COUNT; - is stdin\n"
    "  --frames N    frames to run (default: the script's length)\n"
    "  --trace FILE  one JSON object per frame; - is stdout\n"
    "  --calls FILE  every drawing and sound call, frame by frame; - is stdout\n"
    "  --png DIR     DIR/frame-NNNNNN.png for every K-th frame (--every K, default 1)\n"
    "  --calm        calm pictures: no screen shake, a steady explosion flash\n"
    "  --language L  screen texts in Japanese (ja, the game's own) or English (en)\n"
    "  --replay FILE plays a replay file: its seeds and input, all its frames\n"
    "  --verify      checks the replay's checksums and says how its game ended\n"
    "  --daily DATE  the daily challenge of that UTC date: its seeds, in place of --seed\n"
    "  --record FILE writes the run as a replay file; - is stdout\n"
    "  --submit URL  sends the replay to the board at URL, as NAME (--name)\n";

namespace {

// Largest frame count the runner accepts: frame numbers stay ints.
constexpr int64_t MaxFrames = 0x7FFFFFFF;

// Takes plain decimal digits: a sign, a space or a hex prefix fails. *value is written on success
// alone. The limit must be at least 9, or limit - digit below would wrap.
bool ParseUnsigned(const char* text, uint64_t limit, uint64_t* value) {
    const size_t length = std::strlen(text);
    // Twenty digits is the length of 18446744073709551615, the largest uint64_t. Leading zeros
    // count towards the length, so a 1 behind twenty zeros is refused.
    if (length == 0 || length > 20) {
        return false;
    }
    uint64_t result = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        const uint64_t digit = static_cast<uint64_t>(text[i] - '0');
        // Tested before the multiplication, so that result can neither pass the limit nor wrap.
        // With limit 4294967295 and result 429496729, a digit 5 gives 4294967290 / 10 = 429496729
        // and passes, while a digit 6 gives 429496728 and is refused.
        if (result > (limit - digit) / 10) {
            return false;
        }
        result = result * 10 + digit;
    }
    *value = result;
    return true;
}

}  // namespace

bool ParseSimOptions(int argc, const char* const* argv, SimOptions* options, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--help" || name == "-h") {
            // Help does not end the parsing: a later bad argument still fails, and so does a bad
            // combination such as --help with --verify but no --replay.
            options->help = true;
            continue;
        }
        if (name == "--calm") {
            options->calm = true;
            continue;
        }
        if (name == "--verify") {
            options->verify = true;
            continue;
        }
        // This list must agree with the branches below. A name added here without a branch of its
        // own would end in the last else and set pngDir.
        const bool takesValue = name == "--seed" || name == "--input" || name == "--frames" ||
                                name == "--trace" || name == "--calls" || name == "--png" ||
                                name == "--every" || name == "--language" || name == "--replay" ||
                                name == "--daily" || name == "--record" || name == "--submit" ||
                                name == "--name";
        if (!takesValue) {
            *error = "unknown option '" + Quoted(name) + "'";
            return false;
        }
        // The next argument is taken as the value whatever it looks like: "--trace --calm" names a
        // trace file "--calm" and leaves calm off.
        if (i + 1 >= argc) {
            *error = "option " + name + " needs a value";
            return false;
        }
        const char* value = argv[++i];
        uint64_t number = 0;
        if (name == "--seed") {
            if (!ParseUnsigned(value, 0xFFFFFFFFull, &number)) {
                *error = "--seed needs a number from 0 to 4294967295, not '" + Quoted(value) + "'";
                return false;
            }
            options->seed = static_cast<uint32_t>(number);
            // Tells an explicit --seed 0 from the default 0, which the checks on --replay and
            // --daily depend on.
            options->seedGiven = true;
        } else if (name == "--frames" || name == "--every") {
            const bool every = name == "--every";
            // Zero frames is a valid run, but --every is a divisor when the frames to write are
            // picked, so it starts at 1.
            if (!ParseUnsigned(value, MaxFrames, &number) || (every && number == 0)) {
                *error = name + " needs a number from " + (every ? "1" : "0") +
                         " to 2147483647, not '" + Quoted(value) + "'";
                return false;
            }
            if (every) {
                options->every = static_cast<int64_t>(number);
            } else {
                options->frames = static_cast<int64_t>(number);
                options->framesGiven = true;
            }
        } else if (name == "--daily") {
            if (!IsDailyDate(value)) {
                *error = "--daily needs a date YYYY-MM-DD, not '" + Quoted(value) + "'";
                return false;
            }
            options->daily = value;
        } else if (name == "--name") {
            // The board judges the name; an empty one is its to refuse.
            options->submitName = value;
        } else if (name == "--language") {
            if (std::strcmp(value, "ja") != 0 && std::strcmp(value, "en") != 0) {
                *error = "--language needs ja or en, not '" + Quoted(value) + "'";
                return false;
            }
            options->english = std::strcmp(value, "en") == 0;
        } else if (*value == '\0') {
            *error = "option " + name + " needs a non-empty value";
            // An empty string in SimOptions means that the option was not given, so an empty path
            // stored here would be ignored without a word. The branches above this one judge their
            // values themselves.
            return false;
        } else if (name == "--input") {
            options->inputPath = value;
        } else if (name == "--trace") {
            options->tracePath = value;
        } else if (name == "--calls") {
            options->callsPath = value;
        } else if (name == "--replay") {
            options->replayPath = value;
        } else if (name == "--record") {
            options->recordPath = value;
        } else if (name == "--submit") {
            options->submitUrl = value;
        } else {
            // What is left of the takesValue names at this point is --png.
            options->pngDir = value;
        }
    }
    const bool replay = !options->replayPath.empty();
    // Needs the two Given flags, since seed and frames hold 0 both by default and when 0 was asked
    // for.
    if (replay && (!options->inputPath.empty() || options->seedGiven || options->framesGiven)) {
        *error =
            "--replay takes the seeds and the input from the file: no --input, --seed or --frames";
        return false;
    }
    // A daily run still takes --input and --frames; what it excludes is a second source of seeds.
    if (!options->daily.empty() && (replay || options->seedGiven)) {
        *error = "--daily sets the seeds: no --seed or --replay";
        return false;
    }
    if (!options->recordPath.empty() && replay) {
        *error = "--record records a scripted run: not with --replay";
        return false;
    }
    const bool submitting = !options->submitUrl.empty();
    // Without --submit both sides are false and the check passes. With it the right side is true
    // only if there is a replay and a non-empty name, so --submit URL alone compares true with
    // false and is refused.
    if (submitting != (replay && !options->submitName.empty() && submitting)) {
        *error = "--submit needs --replay FILE and --name NAME";
        return false;
    }
    if (!options->submitName.empty() && !submitting) {
        *error = "--name goes with --submit";
        return false;
    }
    if (options->verify && !replay) {
        *error = "--verify needs --replay FILE";
        return false;
    }
    return true;
}
