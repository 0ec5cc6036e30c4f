/*
 * Turns arbitrary bytes into a command line and checks how ParseSimOptions takes it, returning
 * nullptr or a text naming the broken rule. Arguments splits the bytes and Parse builds the argv.
 * A refused line must come with one short line of error; an accepted one must leave the error
 * empty and its numbers in range. Spelled then writes the accepted options out as a new command
 * line, which has to parse into options that Same finds equal.
 */
#include <string>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "sim/options.h"

namespace {

// Longer command lines add nothing a fuzzer could not find with these.
constexpr size_t MostArguments = 64;
constexpr int64_t MaxFrames = 0x7FFFFFFF;

// NUL and LF both end an argument, so none holds a NUL that would cut it short at c_str() in
// Parse. Empty arguments are kept: no bytes give one empty argument, and "a\n" gives "a" and "".
std::vector<std::string> Arguments(const uint8_t* data, size_t size) {
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < size && pieces.size() <= MostArguments; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\0' || c == '\n') {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    // The loop stops once the 64th separator has opened a 65th piece. That piece is still empty,
    // so cutting back to 64 loses no text.
    if (pieces.size() > MostArguments) {
        pieces.resize(MostArguments);
    }
    return pieces;
}

// argv only borrows the strings' characters, so arguments must outlive the call. The closing null
// is not counted: two arguments make four entries and an argc of 3.
bool Parse(const std::vector<std::string>& arguments, SimOptions* options, std::string* error) {
    std::vector<const char*> argv = {"pyroskip-sim"};
    for (const std::string& a : arguments) {
        argv.push_back(a.c_str());
    }
    argv.push_back(nullptr);
    return ParseSimOptions(static_cast<int>(argv.size() - 1), argv.data(), options, error);
}

// The command line that asks for exactly these options.
std::vector<std::string> Spelled(const SimOptions& o) {
    std::vector<std::string> a = {"--seed", std::to_string(o.seed), "--every",
                                  std::to_string(o.every)};
    // Same compares framesGiven as well as frames, so the option is written only if it was given.
    // Likewise an empty path is left out and must read back empty.
    if (o.framesGiven) {
        a.insert(a.end(), {"--frames", std::to_string(o.frames)});
    }
    const std::pair<const char*, const std::string*> paths[] = {{"--input", &o.inputPath},
                                                                {"--trace", &o.tracePath},
                                                                {"--calls", &o.callsPath},
                                                                {"--png", &o.pngDir}};
    for (const auto& [name, value] : paths) {
        if (!value->empty()) {
            a.insert(a.end(), {name, *value});
        }
    }
    if (o.help) {
        a.push_back("--help");
    }
    return a;
}

bool Same(const SimOptions& a, const SimOptions& b) {
    return a.seed == b.seed && a.inputPath == b.inputPath && a.framesGiven == b.framesGiven &&
           a.frames == b.frames && a.tracePath == b.tracePath && a.callsPath == b.callsPath &&
           a.pngDir == b.pngDir && a.every == b.every && a.help == b.help;
}

}  // namespace

const char* CheckSimOptions(const uint8_t* data, size_t size) {
    SimOptions options;
    std::string error;
    if (!Parse(Arguments(data, size), &options, &error)) {
        if (!OneShortLine(error)) {
            return "the error is not one short line of text";
        }
        return nullptr;
    }
    // The same string is passed to the second Parse below, so this also ensures that it starts out
    // empty there.
    if (!error.empty()) {
        return "an error given for a command line that reads";
    }
    if (options.every < 1 || options.every > MaxFrames || options.frames < 0 ||
        options.frames > MaxFrames || (!options.framesGiven && options.frames != 0)) {
        return "a number outside its range";
    }
    SimOptions again;
    if (!Parse(Spelled(options), &again, &error) || !Same(options, again)) {
        return "the options spelled out again read differently";
    }
    return nullptr;
}
