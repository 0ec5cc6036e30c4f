// The headless runner as a user drives it: scripts, options, outputs, and the
// errors of bad input.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/input_script.h"

namespace {

struct Result {
    int status;
    std::string out;
    std::string err;
};

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool Exists(const std::string& path) {
    struct stat info = {};
    return stat(path.c_str(), &info) == 0;
}

struct SimRunnerTest : ::testing::Test {
    std::string dir;
    void SetUp() override {
        char name[] = "/tmp/pyroskip-sim-test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
        return dir + "/" + name;
    }
    // Runs the runner from `cwd` (the repository by default).
    Result Run(const std::string& args, const std::string& cwd = PYROSKIP_SOURCE_DIR,
               const std::string& env = "") {
        const std::string command = "cd '" + cwd + "' && " + env + " '" PYROSKIP_SIM "' " + args +
                                    " >'" + dir + "/out' 2>'" + dir + "/err'";
        const int raw = std::system(command.c_str());
        return {WEXITSTATUS(raw), ReadFile(dir + "/out"), ReadFile(dir + "/err")};
    }
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
};

}  // namespace

TEST(InputScript, ParsesKeysWordsCountsAndComments) {
    InputScript script;
    int line = 0;
    std::string reason;
    ASSERT_TRUE(ParseInputScript("# title\n\nconfirm\n.*3  # wait\n0x11*2\nleft+slow+auto\n  up \n",
                                 &script, &line, &reason))
        << reason;
    EXPECT_EQ(script.totalFrames, 8u);
    ScriptCursor cursor{0, 0};
    const uint32_t expected[] = {0x10, 0, 0, 0, 0x11, 0x11, 0x2 | 0x20 | 0x80, 0x8, 0, 0};
    for (uint32_t word : expected) {
        EXPECT_EQ(NextScriptWord(script, &cursor), word);
    }
}

TEST(InputScript, RejectsMalformedLinesWithTheirNumber) {
    const struct {
        const char* text;
        int line;
    } cases[] = {
        {"confirm\njump\n", 2},
        {"0x\n", 1},
        {"0x123456789\n", 1},
        {"0xZZ\n", 1},
        {".*0\n", 1},
        {".*-3\n", 1},
        {".*\n", 1},
        {"left+\n", 1},
        {"\n\nleft++right\n", 3},
        {"confirm*2*3\n", 1},
        {"Confirm\n", 1},
        {".*99999999999999\n", 1},
    };
    for (const auto& c : cases) {
        InputScript script;
        int line = 0;
        std::string reason;
        EXPECT_FALSE(ParseInputScript(c.text, &script, &line, &reason)) << c.text;
        EXPECT_EQ(line, c.line) << c.text;
        EXPECT_FALSE(reason.empty());
    }
}

// The first title frame's calls follow from the title's drawing order, with
// level 1 and the display off, and the start-up calls come under frame -1.
TEST_F(SimRunnerTest, CallsLogOfTheTitleFrames) {
    const std::string script = Write("s.txt", "right\n.\nconfirm\n");
    const Result r = Run("--input '" + script + "' --calls -");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    const std::vector<std::string> expected = {
        "frame -1",
        "play bgmTitle loop",
        "frame 0",
        "clear",
        "box 0 0 800 600 6bc6ff",
        "text huge 10 50 ffffff Pyroskip",
        "text large 0 350 ffffff Z押してスタート",
        "text large 0 400 ffffff レベル（1～5）←→:1",
        "text large 0 450 ffffff 安地表示↑↓：なし",
    };
    ASSERT_GE(lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines[i], expected[i]) << "line " << i;
    }
    EXPECT_EQ(lines[9].rfind("text default 400 580 000000 ", 0), 0u) << lines[9];
    // The level changed on frame 0 shows from frame 1 on; frame 2 starts the game.
    EXPECT_NE(r.out.find("frame 1\nclear\nbox 0 0 800 600 6bc6ff\ntext huge 10 50 ffffff "
                         "Pyroskip\ntext large 0 350 ffffff Z押してスタート\ntext large 0 400 "
                         "ffffff レベル（1～5）←→:2\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("stop bgmTitle\nplay bgmBattle loop\n"), std::string::npos);
}

TEST_F(SimRunnerTest, TraceHasOneObjectPerFrameAndFramesPastTheScriptHoldNothing) {
    const std::string script = Write("s.txt", "up*2\n");
    const Result r = Run("--seed 5 --input '" + script + "' --frames 4 --trace -");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("{\"frame\":0,\"screen\":0,\"pad\":8,", 0), 0u) << lines[0];
    EXPECT_EQ(lines[3].rfind("{\"frame\":3,\"screen\":0,\"pad\":0,", 0), 0u) << lines[3];
    EXPECT_NE(lines[3].find("\"corridorDisplay\":1"), std::string::npos);
    // The start-up reset drew the emitter's x: one draw, and none on the title.
    EXPECT_NE(lines[3].find("\"rand\":1}"), std::string::npos) << lines[3];
}

TEST_F(SimRunnerTest, PngFramesEveryK) {
    const Result r = Run("--frames 7 --png '" + dir + "/png' --every 3");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Exists(dir + "/png/frame-000000.png"));
    EXPECT_TRUE(Exists(dir + "/png/frame-000003.png"));
    EXPECT_TRUE(Exists(dir + "/png/frame-000006.png"));
    EXPECT_FALSE(Exists(dir + "/png/frame-000001.png"));
    EXPECT_FALSE(Exists(dir + "/png/frame-000007.png"));
    EXPECT_EQ(ReadFile(dir + "/png/frame-000000.png").substr(1, 3), "PNG");
}

TEST_F(SimRunnerTest, BadInputIsOneLineNamingTheCauseAndStatusTwo) {
    const std::string bad = Write("bad.txt", "confirm\n.*5\nconfirm+jump\n");
    Write("blocker", "a file where a directory should be");
    const struct {
        std::string args;
        std::string mention;
    } cases[] = {
        {"--bogus", "--bogus"},
        {"--seed", "--seed"},
        {"--seed 4294967296", "--seed"},
        {"--seed -1", "--seed"},
        {"--frames x", "--frames"},
        {"--every 0 --png '" + dir + "/p'", "--every"},
        {"--input '" + dir + "/missing.txt'", dir + "/missing.txt"},
        {"--input '" + bad + "' --trace '" + dir + "/t.json'", bad + ":3:"},
        {"--frames 3 --trace '" + dir + "/no/such/dir/t.json'", dir + "/no/such/dir/t.json"},
        {"--frames 3 --png '" + dir + "/blocker'", dir + "/blocker"},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(Lines(r.err).size(), 1u) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.mention), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
    // The failed script run left no trace behind, not even a partial one.
    EXPECT_FALSE(Exists(dir + "/t.json"));
    EXPECT_FALSE(Exists(dir + "/t.json.partial"));
}

TEST_F(SimRunnerTest, HelpPrintsUsageAndSucceeds) {
    const Result r = Run("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("usage: pyroskip-sim"), std::string::npos);
}

// Without BGMandSE/ the game plays as before, silently: the sound calls are
// still made (and logged), the state evolves the same.
TEST_F(SimRunnerTest, PlaysTheSameWithoutSoundFiles) {
    const std::string script = Write("s.txt", "confirm\n.*30\nright*20\nconfirm\n.*40\n");
    const Result withSounds =
        Run("--seed 3 --input '" + script + "' --trace - --calls '" + dir + "/calls1'");
    const Result without =
        Run("--seed 3 --input '" + script + "' --trace - --calls '" + dir + "/calls2'", dir);
    ASSERT_EQ(withSounds.status, 0) << withSounds.err;
    ASSERT_EQ(without.status, 0) << without.err;
    EXPECT_EQ(without.out, withSounds.out);
    EXPECT_EQ(ReadFile(dir + "/calls2"), ReadFile(dir + "/calls1"));
    EXPECT_NE(ReadFile(dir + "/calls2").find("play bgmBattle loop"), std::string::npos);
}
