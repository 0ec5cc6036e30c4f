// The replays folder shown by xdg-open: the path reaches it as one argument,
// as it is, with no shell to read it; a missing folder or program is one
// line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/sdl/open_folder.h"

namespace {

class OpenFolder : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pyroskip-open-folder-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        const char* path = std::getenv("PATH");
        oldPath = path != nullptr ? path : "";
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        std::system(("rm -rf '" + root + "'").c_str());
    }
    std::string root;
    std::string oldPath;
};

TEST_F(OpenFolder, ThePathReachesXdgOpenWhole) {
    // A stand-in xdg-open that writes down its arguments, one a line.
    const std::string bin = root + "/bin";
    ASSERT_EQ(mkdir(bin.c_str(), 0755), 0);
    const std::string seen = root + "/seen";
    {
        std::ofstream script(bin + "/xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >'" << seen << ".part'\nmv '" << seen
               << ".part' '" << seen << "'\n";
    }
    ASSERT_EQ(chmod((bin + "/xdg-open").c_str(), 0755), 0);
    const std::string folder = root + "/my replays; $(touch hit) 'q\"";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
    EXPECT_EQ(OpenFolderForPlayer(folder), "");
    std::string text;
    for (int i = 0; i < 200 && text.empty(); ++i) {
        std::ifstream in(seen);
        std::stringstream all;
        all << in.rdbuf();
        text = all.str();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(text, "1\n" + folder + "\n");
    EXPECT_NE(access("hit", F_OK), 0) << "a shell read the path";

    setenv("PATH", root.c_str(), 1);  // no xdg-open there
    const std::string missing = OpenFolderForPlayer(folder);
    EXPECT_NE(missing.find("xdg-open"), std::string::npos) << missing;
    EXPECT_EQ(missing.find('\n'), std::string::npos) << missing;
    EXPECT_NE(OpenFolderForPlayer(root + "/none").find("No replays folder yet"), std::string::npos);
}

}  // namespace
