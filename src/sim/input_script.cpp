/*
 * Turns script text into runs of input words, line by line, and adds up their frames. The first
 * line that fails stops the reading, and the runs before it stay in the script.
 */
#include "sim/input_script.h"

#include "replay/input_words.h"

namespace {

bool ParseLine(const std::string& line, InputScript* script, std::string* reason) {
    const std::string content = LineContent(line);
    // An empty line adds no frames but still counts in the line numbers of errors.
    if (content.empty()) {
        return true;
    }
    WordRun run{};
    if (!ParseWordRun(content, &run, reason)) {
        return false;
    }
    script->runs.push_back(run);
    script->totalFrames += run.frames;
    return true;
}

}  // namespace

bool ParseInputScript(const std::string& text, InputScript* script, int* errorLine,
                      std::string* errorReason) {
    script->runs.clear();
    script->totalFrames = 0;
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        ++lineNumber;
        if (!ParseLine(text.substr(start, end - start), script, errorReason)) {
            *errorLine = lineNumber;
            return false;
        }
        // Steps over the newline. Without one at the end of the text, `start` passes the size and
        // the loop ends.
        start = end + 1;
    }
    return true;
}
