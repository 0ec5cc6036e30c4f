// pyroskip-board: the boards of verified runs (src/board).
#include <cstdio>
#include <string>

#include "board/server.h"

int main(int argc, char** argv) {
    BoardOptions options;
    bool help = false;
    std::string error;
    // A failed parse ends the run with status 2 before help is looked at; help returns 0 without
    // starting the board, and otherwise RunBoard's result becomes the exit status.
    if (!ParseBoardOptions(argc, argv, &options, &help, &error)) {
        std::fprintf(stderr, "pyroskip-board: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (help) {
        std::fputs(BoardUsage, stdout);
        return 0;
    }
    return RunBoard(options);
}
