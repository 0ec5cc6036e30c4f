// What failed last with the player's files, kept for the window to show.
#include <cstdio>

#include "platform/sdl/user_files.h"
#include "replay/quote.h"

namespace {

std::string lastProblem;

}  // namespace

const std::string& LastUserFileProblem() {
    return lastProblem;
}

void ReportUserFileProblem(const std::string& line) {
    lastProblem = line;
    std::fprintf(stderr, "pyroskip: %s\n", line.c_str());
}

std::string ShownUserPath(const std::string& path) {
    return Quoted(path, QuotedPathBytes);
}
