// Every stored fuzz input, the corpus and the inputs that once broke a
// target, run through the same property checks as the fuzz targets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_checks.h"

namespace {

namespace fs = std::filesystem;
using Check = const char* (*)(const uint8_t*, size_t);

// Replays the files of one directory; a missing directory holds none.
int Replay(const fs::path& dir, Check check) {
    int replayed = 0;
    // A missing directory gives 0 rather than an error. ReplayTarget relies on this: it ignores
    // the count for regressions but fails on 0 for the corpus.
    if (!fs::is_directory(dir)) {
        return replayed;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        // Binary mode hands the check the stored bytes unchanged; text mode on Windows would turn
        // CRLF into LF and so test another input.
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
        const char* broken = check(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        // EXPECT, not ASSERT, so one broken input does not keep the remaining files from being
        // checked. The count below therefore means files run, not files passed.
        EXPECT_EQ(broken, nullptr) << entry.path() << ": " << (broken ? broken : "");
        ++replayed;
    }
    return replayed;
}

void ReplayTarget(const char* target, Check check) {
    const fs::path root = PYROSKIP_FUZZ_DIR;
    EXPECT_GT(Replay(root / "corpus" / target, check), 0) << "no corpus for " << target;
    Replay(root / "regressions" / target, check);
}

// In this and the following tests the string is the directory name under both corpus and
// regressions, so it must match the folder on disk; a misspelt one fails with "no corpus for".
TEST(FuzzReplay, InputScriptCorpusAndRegressions) {
    ReplayTarget("input_script", CheckInputScript);
}

TEST(FuzzReplay, ReplayFileCorpusAndRegressions) {
    ReplayTarget("replay_file", CheckReplayFile);
}

TEST(FuzzReplay, SimOptionsCorpusAndRegressions) {
    ReplayTarget("sim_options", CheckSimOptions);
}

TEST(FuzzReplay, SettingsTextCorpusAndRegressions) {
    ReplayTarget("settings_text", CheckSettingsText);
}

TEST(FuzzReplay, HistoryCorpusAndRegressions) {
    ReplayTarget("history", CheckHistory);
}

TEST(FuzzReplay, SoundVettingCorpusAndRegressions) {
    ReplayTarget("sound_vetting", CheckSoundVetting);
}

}  // namespace
