// The calls log captured in a temporary file and read back as lines: the
// same on Linux and Windows, which has no open_memstream.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The whole lines written to `file` from byte `*from` on; `*from` moves past
// them and writing goes on at the end.
inline std::vector<std::string> ReadLogLines(FILE* file, long* from) {
    std::fflush(file);
    std::fseek(file, *from, SEEK_SET);
    std::vector<std::string> lines;
    std::string line;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    *from = std::ftell(file);
    std::fseek(file, 0, SEEK_END);
    return lines;
}
