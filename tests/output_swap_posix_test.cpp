// The runner's outputs when their paths change between the check before the
// first frame and the rename after the last: the test does between the
// runner's own steps (sim/output.h) what another program could do during a
// run, so that the swap happens at a known point.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "sim/output.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string LinkTarget(const std::string& path) {
    std::error_code failed;
    const fs::path target = fs::read_symlink(path, failed);
    return failed ? "" : target.string();
}

struct OutputSwap : ::testing::Test {
    std::string dir;
    // Finishing the outputs holds the interrupts back for the rest of the
    // run; the tests after these in this process, which fork runners that
    // inherit the mask, must have them back.
    sigset_t signalMask;
    OutputSwap() { sigprocmask(SIG_SETMASK, nullptr, &signalMask); }
    ~OutputSwap() override { sigprocmask(SIG_SETMASK, &signalMask, nullptr); }
    void SetUp() override {
        char name[] = "/tmp/pyroskip-swap-test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Plans and opens the outputs run from `dir`, writes "new" to the trace
    // and PNG frame 0, calls `swap`, writes PNG frame 1, then finishes the
    // outputs as the runner does after its last frame. The error line, or
    // "" when everything was put in place.
    std::string RunWithSwap(const SimOptions& options, const std::function<void()>& swap) {
        const fs::path cwd = fs::current_path();
        fs::current_path(dir);
        SimOutputs outputs;
        std::string error;
        EXPECT_TRUE(PlanSimOutputs(options, &outputs, &error)) << error;
        EXPECT_TRUE(OpenSimOutputs(&outputs, &error)) << error;
        if (outputs.trace.file != nullptr) {
            std::fputs("new\n", outputs.trace.file);
        }
        const bool png = !options.pngDir.empty();
        bool finished = !png || WritePngFrame(&outputs, 0, &error);
        swap();
        finished = finished && (!png || WritePngFrame(&outputs, 1, &error));
        if (finished) {
            finished = FinishSimOutputs(&outputs, &error);
        } else {
            AbandonSimOutputs(&outputs);
        }
        fs::current_path(cwd);
        EXPECT_EQ(finished, error.empty()) << error;
        return finished ? "" : error;
    }
    std::string RunWithSwap(const std::string& trace, const std::function<void()>& swap) {
        SimOptions options;
        options.tracePath = trace;
        return RunWithSwap(options, swap);
    }
    std::string Path(const std::string& name) const { return dir + "/" + name; }
    // No temporary file left anywhere in the test's folder.
    void ExpectNoPartial() const {
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            EXPECT_EQ(entry.path().string().find(".partial-"), std::string::npos) << entry.path();
        }
    }
};

// A read-only victim file that nothing may replace or change.
void MakeVictim(const std::string& path) {
    WriteFile(path, "victim\n");
    chmod(path.c_str(), 0444);
}

}  // namespace

// What the name holds at the rename is what the check found: a file swapped
// for a link or for another file is not replaced, and the link's target is
// never written.
TEST_F(OutputSwap, ANameSwappedDuringTheRunIsNotReplaced) {
    const struct {
        const char* name;
        const char* before;  // what `o` is at the check: a file, or nothing
        std::function<void(const std::string&)> swap;
        const char* kept;  // what `o` holds afterwards ("" for a link to the victim)
    } cases[] = {
        {"file swapped for a link", "old\n",
         [](const std::string& d) {
             unlink((d + "/o").c_str());
             symlink("victim", (d + "/o").c_str());
         },
         ""},
        {"new path taken by a link", nullptr,
         [](const std::string& d) { symlink("victim", (d + "/o").c_str()); }, ""},
        {"file swapped for another file", "old\n",
         [](const std::string& d) {
             unlink((d + "/o").c_str());
             WriteFile(d + "/o", "another\n");
         },
         "another\n"},
        {"new path taken by a file", nullptr,
         [](const std::string& d) { WriteFile(d + "/o", "another\n"); }, "another\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        MakeVictim(Path("victim"));
        if (c.before != nullptr) {
            WriteFile(Path("o"), c.before);
        }
        const std::string error = RunWithSwap("o", [&] { c.swap(dir); });
        EXPECT_EQ(error, "o: changed during the run; not replaced");
        EXPECT_EQ(ReadFile(Path("victim")), "victim\n");
        if (c.kept[0] == '\0') {
            EXPECT_EQ(LinkTarget(Path("o")), "victim");
        } else {
            EXPECT_EQ(ReadFile(Path("o")), c.kept);
        }
        ExpectNoPartial();
    }
}

// The path is resolved once, at the check: a directory on the way, or the
// link the output was given as, pointed elsewhere during the run does not
// move the output.
TEST_F(OutputSwap, TheOutputGoesWhereTheCheckFoundIt) {
    const struct {
        const char* name;
        std::function<void(const std::string&)> setUp;
        const char* trace;
        std::function<void(const std::string&)> swap;
        const char* written;  // where "new" must be
    } cases[] = {
        {"directory swapped for a link",
         [](const std::string& d) { fs::create_directory(d + "/d"); }, "d/o",
         [](const std::string& d) {
             fs::rename(d + "/d", d + "/d.old");
             fs::create_directory(d + "/elsewhere");
             symlink("elsewhere", (d + "/d").c_str());
         },
         "d.old/o"},
        {"link repointed",
         [](const std::string& d) {
             WriteFile(d + "/target", "old\n");
             symlink("target", (d + "/l").c_str());
         },
         "l",
         [](const std::string& d) {
             unlink((d + "/l").c_str());
             symlink("victim", (d + "/l").c_str());
         },
         "target"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        MakeVictim(Path("victim"));
        c.setUp(dir);
        EXPECT_EQ(RunWithSwap(c.trace, [&] { c.swap(dir); }), "");
        EXPECT_EQ(ReadFile(Path(c.written)), "new\n");
        EXPECT_EQ(ReadFile(Path("victim")), "victim\n");
        EXPECT_FALSE(fs::exists(Path("elsewhere/o")));
        ExpectNoPartial();
    }
}

// The PNG directory too is resolved once: frames written after it was
// pointed elsewhere still go where the first ones went.
TEST_F(OutputSwap, PngFramesStayInTheDirectoryTheCheckFound) {
    fs::create_directory(Path("p"));
    SimOptions options;
    options.pngDir = "p";
    const std::string error = RunWithSwap(options, [&] {
        fs::rename(Path("p"), Path("p.old"));
        fs::create_directory(Path("elsewhere"));
        symlink("elsewhere", Path("p").c_str());
    });
    EXPECT_EQ(error, "");
    for (const char* frame : {"frame-000000.png", "frame-000001.png"}) {
        EXPECT_EQ(ReadFile(Path("p.old/") + frame).substr(1, 3), "PNG") << frame;
    }
    EXPECT_TRUE(fs::is_empty(Path("elsewhere")));
    ExpectNoPartial();
}
