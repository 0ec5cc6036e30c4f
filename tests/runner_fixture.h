// A runner started through the shell as a user starts it, from a scratch
// directory of the test's own, with its status and both its outputs kept.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "replay/replay_file.h"

// How a run ended and what it printed.
struct Result {
    int status;
    std::string out;
    std::string err;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The lines of `text`, without their newlines.
inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// After an edit: the end line's content hash made right again, so that only
// what the edit did to the game tells.
inline std::string Rehashed(const std::string& replay) {
    const size_t end = replay.rfind("\nend ") + 1;
    const size_t last = replay.rfind(' ');
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(HashBytes(HashStart, replay.data(), end)));
    return replay.substr(0, last + 1) + hash + "\n";
}

// Each test gets /tmp/pyroskip-NAME-test-XXXXXX, removed after it.
struct RunnerFixture : ::testing::Test {
    explicit RunnerFixture(const char* name) : scratchName(name) {}
    const char* scratchName;
    std::string dir;
    void SetUp() override {
        std::string pattern = std::string("/tmp/pyroskip-") + scratchName + "-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    std::string Write(const std::string& file, const std::string& text) {
        std::ofstream(dir + "/" + file, std::ios::binary) << text;
        return dir + "/" + file;
    }
    // Runs a shell command with its standard output and error going to
    // files in the directory, `out` and `err`, read back when it is done.
    Result RunCommand(const std::string& command) {
        const int raw = std::system((command + " >'" + dir + "/out' 2>'" + dir + "/err'").c_str());
        return {WEXITSTATUS(raw), ReadFile(dir + "/out"), ReadFile(dir + "/err")};
    }
};
