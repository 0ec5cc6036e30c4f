// The game: opens the window and plays until Escape or the close button.
#include <cstdio>
#include <cstring>

#include "shell.h"

namespace {

// Tells a refused option from the 0 of help and version.
constexpr int ExitBadOption = 2;

const char* const Usage =
    "usage: pyroskip [--help] [--version]\n"
    "A one-screen arcade game: dodge the bombs for 60 seconds.\n"
    "Keys: arrows walk (title: level and corridor display), Z jumps and starts,\n"
    "X walks slowly, down ducks, hold A for AUTO when starting, Escape quits.\n"
    "Run it where its BGMandSE/ directory is; without it the game is silent.\n";

}  // namespace

// The first argument decides, as each path through the loop body returns: `--help --other` prints
// the help and succeeds.
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("pyroskip %s\n", PYROSKIP_VERSION);
            return 0;
        }
        // Plain words are refused too, not only those with dashes.
        std::fprintf(stderr, "pyroskip: unknown option '%s' (see --help)\n", argv[i]);
        return ExitBadOption;
    }
    // Reached only without arguments; RunGame's result becomes the exit code.
    return RunGame();
}
