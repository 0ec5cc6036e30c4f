// The headless runner as a user drives it: scripts, options, outputs, and the
// errors of bad input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "runner_fixture.h"
#include "sim/input_script.h"

namespace {

bool Exists(const std::string& path) {
    struct stat info = {};
    return stat(path.c_str(), &info) == 0;
}

// The names in a directory, sorted, space-separated.
std::string Listing(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::string all;
    for (const std::string& name : names) {
        all += (all.empty() ? "" : " ") + name;
    }
    return all;
}

// What a path is, to tell whether anything replaced or changed it: its
// type, inode, links and mode, and its target or its bytes.
std::string Fingerprint(const std::string& path) {
    struct stat info = {};
    if (lstat(path.c_str(), &info) != 0) {
        return "missing";
    }
    std::ostringstream f;
    f << std::oct << info.st_mode << std::dec << " inode " << info.st_ino << " links "
      << info.st_nlink << " device " << info.st_rdev;
    if (S_ISLNK(info.st_mode)) {
        char target[4096] = {};
        f << " -> " << std::string(target, readlink(path.c_str(), target, sizeof target - 1));
    } else if (S_ISREG(info.st_mode)) {
        const std::string bytes = ReadFile(path);
        f << " " << bytes.size() << " bytes " << bytes.substr(0, 24);
    }
    return f.str();
}

// The runner under test: this build's, or with PYROSKIP_WINE_SIM naming the
// Windows runner, that one under wine (tests/windows.cmake runs the path
// cases so), where only the cases that make sense on Windows run; or with
// PYROSKIP_WASM_SIM naming the WebAssembly runner's launcher, that one
// (tests/web_build.cmake).
bool UnderWine() {
    return std::getenv("PYROSKIP_WINE_SIM") != nullptr;
}

bool UnderWasm() {
    return std::getenv("PYROSKIP_WASM_SIM") != nullptr;
}

std::string RunnerCommand() {
    if (UnderWasm()) {
        return std::string("'") + std::getenv("PYROSKIP_WASM_SIM") + "'";
    }
    if (!UnderWine()) {
        return "'" PYROSKIP_SIM "'";
    }
    const char* wine = std::getenv("PYROSKIP_WINE");
    return std::string("'") + (wine != nullptr ? wine : "wine") + "' '" +
           std::getenv("PYROSKIP_WINE_SIM") + "'";
}

struct SimRunnerTest : RunnerFixture {
    SimRunnerTest() : RunnerFixture("sim") {}
    // Runs the runner from `cwd` (the repository by default).
    Result Run(const std::string& args, const std::string& cwd = PYROSKIP_SOURCE_DIR,
               const std::string& env = "") {
        return RunCommand("cd '" + cwd + "' && " + env + " " + RunnerCommand() + " " + args);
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
    WordCursor cursor{0, 0};
    const uint32_t expected[] = {0x10, 0, 0, 0, 0x11, 0x11, 0x2 | 0x20 | 0x80, 0x8, 0, 0};
    for (uint32_t word : expected) {
        EXPECT_EQ(NextWord(script.runs, &cursor), word);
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
    const std::vector<std::string> lines = SplitLines(r.out);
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
    const std::vector<std::string> lines = SplitLines(r.out);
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
        EXPECT_EQ(SplitLines(r.err).size(), 1u) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.mention), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
    // The failed script run left no trace behind, not even a partial one.
    EXPECT_EQ(Listing(dir), "bad.txt blocker err out");
}

// An editor's byte order mark before the first line is not part of it.
TEST_F(SimRunnerTest, ByteOrderMarkBeforeTheScriptIsSkipped) {
    const std::string script = Write("s.txt", "\xEF\xBB\xBFup*2\n");
    const Result r = Run("--input '" + script + "' --trace -");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(SplitLines(r.out).size(), 2u);
    EXPECT_EQ(SplitLines(r.out)[0].rfind("{\"frame\":0,\"screen\":0,\"pad\":8,", 0), 0u);
}

TEST_F(SimRunnerTest, HelpPrintsUsageAndSucceeds) {
    const Result r = Run("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("usage: pyroskip-sim"), std::string::npos);
}

// Calm pictures change the drawing only: the trace of a level-5 game with
// its shakes and flashes is the same byte for byte, while the sky and the
// ground stay in place and every flash is the one steady orange.
TEST_F(SimRunnerTest, CalmPicturesKeepTheTraceAndStillThePicture) {
    const std::string script =
        Write("s.txt", "right\n.\nright\n.\nright\n.\nright\n.\nup\nauto+confirm\n");
    const std::string args = "--seed 3 --input '" + script + "' --frames 600 --trace - --calls '";
    const Result plain = Run(args + dir + "/plain'");
    const Result calm = Run(args + dir + "/calm' --calm");
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(calm.status, 0) << calm.err;
    EXPECT_EQ(calm.out, plain.out);
    ASSERT_NE(plain.out.find("\"shakeOn\":1"), std::string::npos);

    // Per log: flashes by colour, and sky or ground boxes not at x = 0.
    struct Drawn {
        std::map<std::string, int> flashColors;
        int shiftedBoxes = 0;
    };
    const auto drawn = [](const std::string& log) {
        Drawn d;
        for (const std::string& line : SplitLines(log)) {
            std::istringstream words(line);
            std::string kind, x, y, size, color;
            words >> kind >> x >> y >> size;
            if (kind == "circle" && size == "70" && (words >> color)) {
                d.flashColors[color] += 1;
            }
            const bool skyOrGround = line.ends_with(" 6bc6ff") || line.ends_with(" 734a00");
            d.shiftedBoxes += kind == "box" && skyOrGround && x != "0";
        }
        return d;
    };
    const Drawn p = drawn(ReadFile(dir + "/plain"));
    const Drawn c = drawn(ReadFile(dir + "/calm"));
    EXPECT_GT(p.shiftedBoxes, 0);
    EXPECT_GT(p.flashColors.size(), 1u);
    EXPECT_EQ(c.shiftedBoxes, 0);
    int flashes = 0;
    for (const auto& [color, count] : p.flashColors) {
        flashes += count;
    }
    EXPECT_GT(flashes, 0);
    EXPECT_EQ(c.flashColors, (std::map<std::string, int>{{"ffa040", flashes}}));
}

// English replaces each Japanese text of the title and result screens in
// place: the calls logs of a won game, a lost one and the title between them
// differ only in those words. And the longest English line fits the picture.
TEST_F(SimRunnerTest, EnglishTextsStandWhereTheJapaneseOnesDo) {
    // Level 1 with AUTO is won, then level 5 standing still is lost.
    const std::string script =
        Write("s.txt",
              "up\nauto+confirm\n.*3700\nconfirm\n.\nright\n.\nright\n.\nright\n.\nright\n."
              "\nconfirm\n.*3000\n");
    const std::string args = "--seed 1 --input '" + script + "' --calls -";
    const Result ja = Run(args);
    const Result en = Run(args + " --language en");
    ASSERT_EQ(ja.status, 0) << ja.err;
    ASSERT_EQ(en.status, 0) << en.err;
    const std::pair<std::string, std::string> words[] = {
        {"Z押してスタート", "Press Z to start"},
        {"レベル（1～5）←→:", "Level (1 to 5), ← →: "},
        {"安地表示↑↓：あり", "Safe corridor ↑↓: on"},
        {"安地表示↑↓：なし", "Safe corridor ↑↓: off"},
        {"ぐはっ", "Ugh!"},
        {"やったー", "I did it!"},
    };
    std::map<std::string, int> seen;
    std::string translated;
    for (std::string line : SplitLines(ja.out)) {
        for (const auto& [japanese, english] : words) {
            const size_t at = line.find(" " + japanese);
            if (line.starts_with("text large ") && at != std::string::npos) {
                line.replace(at + 1, japanese.size(), english);
                seen[japanese] += 1;
            }
        }
        translated += line + "\n";
    }
    for (const auto& [japanese, english] : words) {
        EXPECT_GT(seen[japanese], 0) << japanese;
    }
    EXPECT_EQ(en.out, translated);
    EXPECT_EQ(Run("--language EN").status, 2);

    // The corridor line, the longest, ends short of the right edge: the
    // picture's last columns in its rows are all sky.
    const std::string up = Write("up.txt", "up\n");
    ASSERT_EQ(Run("--input '" + up + "' --frames 2 --language en --png '" + dir + "/png'").status,
              0);
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, (dir + "/png/frame-000001.png").c_str()), 0);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0);
    int rightmost = -1;
    for (int y = 450; y < 510; ++y) {
        for (int x = 0; x < 800; ++x) {
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * 800 + x) * 3];
            if (p[0] != 0x6b || p[1] != 0xc6 || p[2] != 0xff) {
                rightmost = std::max(rightmost, x);
            }
        }
    }
    EXPECT_GT(rightmost, 300);
    EXPECT_LT(rightmost, 780);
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

// ---- Hostile paths ----------------------------------------------------------------

namespace {

// A character device of our own, the same as /dev/null, so that a runner that
// replaced it would not break the machine; /dev/null itself where making a
// device node is not allowed or the node cannot be opened (and the runner
// could not replace /dev/null either).
std::string NullDevice(const std::string& dir) {
    const std::string node = dir + "/null";
    if (mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        // On a file system mounted without devices the node cannot be opened.
        const int fd = open(node.c_str(), O_WRONLY);
        if (fd >= 0) {
            close(fd);
            return node;
        }
        unlink(node.c_str());
    }
    return "/dev/null";
}

int CountLines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Reads a FIFO on a thread of its own while the runner writes it; a FIFO the
// runner never opened is opened here so that the reader ends.
struct FifoReader {
    std::string path;
    std::string got;
    std::thread thread;
    explicit FifoReader(const std::string& fifo) : path(fifo) {
        thread = std::thread([this] { got = ReadFile(path); });
    }
    std::string Finish() {
        const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            close(fd);
        }
        if (thread.joinable()) {
            thread.join();
        }
        return got;
    }
};

}  // namespace

// Each output path the runner must not destroy: a device, a descriptor, a
// link, a read-only file, a hard link, a FIFO, a directory, the script
// itself, one path for two outputs. Whatever the path held stays as it was
// (or, for a file behind a symbolic link, holds the trace), a refusal
// is one line and status 2 before any frame runs, and no temporary file is
// left behind. On Windows the device is NUL; a descriptor path and symbolic
// links have no Windows meaning (wine shows a link as the file it names).
TEST_F(SimRunnerTest, OutputPathsThatAreNotPlainFilesAreNeverReplaced) {
    struct Case {
        const char* name;
        std::function<std::string()> setUp;  // returns the arguments
        int status;
        std::vector<std::string> untouched;
        std::function<void(const Result&)> check;
    };
    const std::string script = "right\n.*9\n";
    std::unique_ptr<FifoReader> reader;
    const Case cases[] = {
        {"character device, twice",
         [&] {
             const std::string node = UnderWine() ? "NUL" : NullDevice(dir);
             return "--trace '" + node + "' --calls '" + node + "'";
         },
         0,
         {"null"},
         nullptr},
        {"descriptor",
         [&] { return std::string("--trace /dev/stdout"); },
         0,
         {},
         [&](const Result& r) { EXPECT_EQ(CountLines(r.out), 3); }},
        {"symbolic link to a file",
         [&] {
             Write("target.txt", "old");
             symlink("target.txt", (dir + "/link.txt").c_str());
             return std::string("--trace link.txt");
         },
         0,
         {"link.txt"},
         [&](const Result&) { EXPECT_EQ(CountLines(ReadFile(dir + "/target.txt")), 3); }},
        {"read-only file",
         [&] {
             chmod(Write("ro.txt", "mine").c_str(), 0444);
             return std::string("--trace ro.txt");
         },
         2,
         {"ro.txt"},
         nullptr},
        {"hard link",
         [&] {
             link(Write("one.txt", "old").c_str(), (dir + "/two.txt").c_str());
             return std::string("--trace one.txt");
         },
         2,
         {"one.txt", "two.txt"},
         [&](const Result& r) { EXPECT_NE(r.err.find("one.txt: "), std::string::npos); }},
        {"FIFO",
         [&] {
             mkfifo((dir + "/fifo").c_str(), 0600);
             reader = std::make_unique<FifoReader>(dir + "/fifo");
             return std::string("--trace fifo");
         },
         0,
         {"fifo"},
         [&](const Result&) { EXPECT_EQ(CountLines(reader->Finish()), 3); }},
        {"directory",
         [&] {
             std::filesystem::create_directory(dir + "/d");
             return std::string("--calls calls.txt --trace d");
         },
         2,
         {"d"},
         nullptr},
        {"dangling link",
         [&] {
             symlink("nowhere", (dir + "/dangling").c_str());
             return std::string("--trace dangling");
         },
         2,
         {"dangling"},
         nullptr},
        {"the script",
         [&] {
             Write("s.txt", script);
             return std::string("--input s.txt --calls calls.txt --trace s.txt");
         },
         2,
         {"s.txt"},
         nullptr},
        {"the script by another name",
         [&] {
             Write("s.txt", script);
             symlink("s.txt", (dir + "/alias.txt").c_str());
             return "--input ./s.txt --calls '" + dir + "/alias.txt'";
         },
         2,
         {"s.txt", "alias.txt"},
         nullptr},
        // Windows takes a name in any case, with backslashes and without a final dot.
        {"the script by another spelling",
         [&] {
             Write("s.txt", script);
             return std::string(UnderWine() ? "--input s.txt --trace '.\\S.TXT.'"
                                            : "--input s.txt --trace .//s.txt");
         },
         2,
         {"s.txt"},
         nullptr},
        {"the script as a PNG frame",
         [&] {
             std::filesystem::create_directory(dir + "/d");
             Write("d/frame-000000.png", script);
             return std::string("--input d/frame-000000.png --png d");
         },
         2,
         {"d/frame-000000.png"},
         nullptr},
        {"the script on standard input",
         [&] {
             Write("s.txt", script);
             return std::string("--input - --trace s.txt <s.txt");
         },
         2,
         {"s.txt"},
         nullptr},
        {"the trace as a PNG frame",
         [&] {
             std::filesystem::create_directory(dir + "/d");
             return std::string("--trace ./d/frame-000000.png --png d");
         },
         2,
         {"d/frame-000000.png"},
         nullptr},
        {"one new path for two outputs",
         [&] { return "--trace same.txt --calls '" + dir + "/./same.txt'"; },
         2,
         {"same.txt"},
         nullptr},
        {"the trace in the PNG directory's place",
         [&] { return std::string("--trace p --png p"); },
         2,
         {"p"},
         nullptr},
    };
    const std::set<std::string> notOnWindows = {"descriptor", "symbolic link to a file",
                                                "dangling link"};
    for (const Case& c : cases) {
        if (UnderWine() && notOnWindows.count(c.name) != 0) {
            continue;
        }
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const std::string args = c.setUp();
        std::vector<std::string> before;
        for (const std::string& path : c.untouched) {
            before.push_back(Fingerprint(dir + "/" + path));
        }
        Write("out", "");
        Write("err", "");
        const std::string listing = Listing(dir);
        const Result r = Run("--frames 3 " + args, dir);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(CountLines(r.err), c.status == 0 ? 0 : 1) << r.err;
        for (size_t i = 0; i < c.untouched.size(); ++i) {
            EXPECT_EQ(Fingerprint(dir + "/" + c.untouched[i]), before[i]) << c.untouched[i];
        }
        if (c.status != 0) {
            // Nothing written, not even a temporary file.
            EXPECT_EQ(Listing(dir), listing);
        } else {
            EXPECT_EQ(Listing(dir).find("partial"), std::string::npos) << Listing(dir);
        }
        if (c.check) {
            c.check(r);
        }
        if (reader) {
            reader->Finish();
            reader.reset();
        }
    }
}

// The script is read once, whatever it is: a FIFO is not opened twice (it
// would wait for a second writer for ever), and what cannot be read, a
// directory or a closed standard input, is an error and not an empty script.
// Error lines stay single and short whatever the bad input holds.
TEST_F(SimRunnerTest, ScriptsFromAnywhereAreReadOnceAndBadOnesAreOneShortLine) {
    mkfifo((dir + "/fifo").c_str(), 0600);
    const auto feedFifo = [&](const std::string& text) {
        return std::thread([this, text] { std::ofstream(dir + "/fifo") << text; });
    };
    // A writer still waiting for a reader (the runner never opened the FIFO)
    // is let go.
    const auto finish = [&](std::thread& writer) {
        const int fd = open((dir + "/fifo").c_str(), O_RDONLY | O_NONBLOCK);
        writer.join();
        close(fd);
    };
    // A hang ends as status 124 instead of stalling the suite.
    const std::string limit = "timeout 60";
    // FIFOs are not Windows'.
    if (!UnderWine()) {
        {
            std::thread writer = feedFifo("");
            const Result r = Run("--input fifo --trace -", dir, limit);
            finish(writer);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.out, "");
        }
        {
            std::thread writer = feedFifo("right*4\n");
            const Result r = Run("--input fifo --trace -", dir, limit);
            finish(writer);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(CountLines(r.out), 4);
        }
    }
    // Names in Japanese, read and written as they are.
    Write("スクリプト.txt", "right*4\n");
    const Result named = Run("--input スクリプト.txt --trace 軌跡.txt", dir, limit);
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(CountLines(ReadFile(dir + "/軌跡.txt")), 4);
    Write("huge.txt", ".\n" + std::string(5 << 20, 'x') + "\n");
    symlink("loop", (dir + "/loop").c_str());
    // Symbolic links are not Windows', a Windows command line is UTF-16,
    // which holds no byte that is not UTF-8, and wine gives a closed
    // descriptor to a file of its own before the runner starts. Node, which
    // starts the WebAssembly runner, reads its command line as UTF-8 too.
    const struct {
        std::string args;
        std::string mention;
        bool onWindows = true;
        bool onWasm = true;
    } bad[] = {
        {"--input '" + dir + "'", dir + ": cannot read"},
        {"--input - <&-", "<stdin>: cannot read", false},
        {"--input huge.txt", "huge.txt:2: unknown key 'xxxxxxxx"},
        {"--seed \"$(printf '1\\n\\033[2J')\"", "not '1\\n\\x1b[2J'"},
        {"--frames 3 --trace \"$(printf 'a\\nb')/t\"", "a\\nb/t: cannot write"},
        {"--frames 3 --trace loop", "loop: a loop of symbolic links; not written", false},
        {"--input loop", "loop: cannot read: a loop of symbolic links", false},
        // A byte order mark, a C1 control, a byte that is no UTF-8, and
        // Japanese, which stays readable.
        {"--input \"$(printf '\\357\\273\\277\\302\\233x\\377ゲーム')\"",
         "\\xef\\xbb\\xbf\\xc2\\x9bx\\xffゲーム: cannot read", false, false},
    };
    for (const auto& c : bad) {
        if ((UnderWine() && !c.onWindows) || (UnderWasm() && !c.onWasm)) {
            continue;
        }
        const Result r = Run(c.args, dir, limit);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(SplitLines(r.err).size(), 1u) << c.args << "\n" << r.err;
        EXPECT_LT(r.err.size(), 300u) << c.args;
        EXPECT_NE(r.err.find(c.mention), std::string::npos) << c.args << "\n" << r.err;
    }
}

// A standard stream the runner was started without is neither read nor
// written, nor taken by a file the run opens: "-" or /dev/stdout for a closed
// stdout is refused before the first frame, --help fails on it, and a closed
// stdin or stderr costs nothing else.
TEST_F(SimRunnerTest, ClosedStandardStreamsAreNotWrittenOrRead) {
    if (UnderWine()) {
        GTEST_SKIP() << "wine gives a closed descriptor to a file of its own";
    }
    const struct {
        std::string args;
        int status;
        std::string mention;  // on stderr
        int traceLines;       // on stdout
    } cases[] = {
        {"--help >&-", 2, "", 0},
        {"--frames 2 --trace - >&-", 2, "<stdout>: cannot write", 0},
        {"--frames 2 --trace /dev/stdout >&-", 2, "/dev/stdout: cannot write", 0},
        {"--input - --trace t.jsonl <&-", 2, "<stdin>: cannot read", 0},
        {"--frames 2 --trace - --calls c.txt <&- 2>&-", 0, "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // The closing redirections inside the group come after the capture's.
        const std::string command =
            "cd '" + dir + "' && { " + RunnerCommand() + " " + c.args + "; } >out 2>err";
        const int raw = std::system(command.c_str());
        EXPECT_EQ(WEXITSTATUS(raw), c.status);
        const std::string err = ReadFile(dir + "/err");
        EXPECT_EQ(CountLines(err), c.mention.empty() ? 0 : 1) << err;
        EXPECT_NE(err.find(c.mention), std::string::npos) << err;
        EXPECT_EQ(CountLines(ReadFile(dir + "/out")), c.traceLines);
        EXPECT_FALSE(Exists(dir + "/t.jsonl"));
        if (c.status == 0) {
            EXPECT_NE(ReadFile(dir + "/c.txt").find("frame 1\n"), std::string::npos);
        }
    }
}

// SIGINT or SIGTERM in mid-run removes the temporary files, the PNG frames
// written and the PNG directory if the run made it, and ends the runner by
// that signal. An existing trace and PNG directory, and a file of the user's
// in it, stay as they were.
TEST_F(SimRunnerTest, AnInterruptedRunLeavesNothingBehind) {
    if (UnderWine()) {
        GTEST_SKIP() << "signals are not Windows'";
    }
    for (const int sig : {SIGTERM, SIGINT}) {
        for (const bool existing : {false, true}) {
            SCOPED_TRACE(std::string(strsignal(sig)) + (existing ? ", existing outputs" : ""));
            TearDown();
            SetUp();
            if (existing) {
                std::filesystem::create_directory(dir + "/png");
                Write("png/mine.txt", "mine");
                Write("t.jsonl", "old trace");
            }
            const std::string listing = Listing(dir);
            const pid_t pid = fork();
            if (pid == 0) {
                if (chdir(dir.c_str()) != 0) {
                    _exit(127);
                }
                execl(PYROSKIP_SIM, "pyroskip-sim", "--frames", "100000000", "--trace", "t.jsonl",
                      "--calls", "c.txt", "--png", "png", "--every", "10", nullptr);
                _exit(127);
            }
            ASSERT_GT(pid, 0);
            // Until it has written two frames (a minute at most, under the sanitizers).
            for (int i = 0; i < 1200 && !Exists(dir + "/png/frame-000010.png"); ++i) {
                usleep(50000);
            }
            EXPECT_TRUE(Exists(dir + "/png/frame-000010.png"));
            kill(pid, sig);
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
            EXPECT_EQ(Listing(dir), listing);
            if (existing) {
                EXPECT_EQ(Listing(dir + "/png"), "mine.txt");
                EXPECT_EQ(ReadFile(dir + "/t.jsonl"), "old trace");
            }
        }
    }
}
