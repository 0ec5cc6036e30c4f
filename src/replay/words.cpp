/*
 * Collects the stretches between blanks, so an empty or blank line gives no words and no word is
 * empty.
 */
#include "replay/words.h"

std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    size_t start = line.find_first_not_of(" \t");
    while (start != std::string::npos) {
        const size_t end = line.find_first_of(" \t", start);
        words.push_back(line.substr(start, end == std::string::npos ? end : end - start));
        // After the last word `end` is npos, the search from there finds nothing, and the loop
        // ends.
        start = line.find_first_not_of(" \t", end);
    }
    return words;
}
