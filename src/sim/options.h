// Command line of the headless runner.
#pragma once

#include <cstdint>
#include <string>

struct SimOptions {
    uint32_t seed = 0;
    bool seedGiven = false;
    std::string inputPath;  // "" = no script, "-" = stdin
    bool framesGiven = false;
    int64_t frames = 0;
    std::string tracePath;  // "-" = stdout
    std::string callsPath;  // "-" = stdout
    std::string pngDir;
    int64_t every = 1;
    bool calm = false;
    bool english = false;
    std::string replayPath;  // input and seeds from a replay file
    bool verify = false;     // check the replay's checksums and completion mark
    std::string daily;       // plays the daily challenge of this UTC date
    std::string recordPath;  // writes the run as a replay; "-" = stdout
    std::string submitUrl;   // sends the replay to a board
    std::string submitName;  // the player's name on the board
    bool help = false;
};

extern const char* const SimUsage;

// False with a one-line reason on the first bad argument.
bool ParseSimOptions(int argc, const char* const* argv, SimOptions* options, std::string* error);
