// The player's folders and the atomic write behind every file the game keeps
// for the player.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/sdl/user_files.h"
#include "sdl_game_fixture.h"

namespace {

namespace fs = std::filesystem;
using sdlgame::LineCount;
using sdlgame::ScopedEnv;

class Scratch {
public:
    Scratch() {
        char pattern[] = "/tmp/pyroskip-user-XXXXXX";
        EXPECT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    ~Scratch() { fs::remove_all(dir_); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::string operator/(const char* name) const { return (dir_ / name).string(); }
    // Everything in the folder, so that a test sees anything left behind.
    int Entries() const {
        return static_cast<int>(std::distance(fs::directory_iterator(dir_), {}));
    }

private:
    fs::path dir_;
};

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(UserFiles, TheFoldersFollowTheXdgVariablesAndFallBackUnderHome) {
    struct Case {
        const char* config;  // nullptr: unset
        const char* data;
        const char* home;
        const char* configDir;
        const char* dataDir;
    };
    const Case cases[] = {
        {"/x/conf", "/x/data", "/home/p", "/x/conf/pyroskip", "/x/data/pyroskip"},
        {nullptr, nullptr, "/home/p", "/home/p/.config/pyroskip", "/home/p/.local/share/pyroskip"},
        // A relative XDG path is to be ignored.
        {"conf", "", "/home/p", "/home/p/.config/pyroskip", "/home/p/.local/share/pyroskip"},
        {nullptr, nullptr, nullptr, "", ""},
        {"/x/conf", nullptr, "", "/x/conf/pyroskip", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.config ? c.config : "(unset)") + " " + (c.home ? c.home : "-"));
        ScopedEnv config("XDG_CONFIG_HOME", "");
        ScopedEnv data("XDG_DATA_HOME", "");
        ScopedEnv home("HOME", "");
        const auto set = [](const char* name, const char* value) {
            if (value == nullptr) {
                unsetenv(name);
            } else {
                setenv(name, value, 1);
            }
        };
        set("XDG_CONFIG_HOME", c.config);
        set("XDG_DATA_HOME", c.data);
        set("HOME", c.home);
        EXPECT_EQ(UserConfigDir(), c.configDir);
        EXPECT_EQ(UserDataDir(), c.dataDir);
    }
}

TEST(UserFiles, MakeUserDirCreatesParentsAndFailsOnAFileInTheWay) {
    Scratch scratch;
    const std::string deep = scratch / "a/b/pyroskip";
    EXPECT_TRUE(MakeUserDir(deep));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(MakeUserDir(deep)) << "a folder that is there already";

    std::ofstream(scratch / "file") << "x";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(MakeUserDir(scratch / "file/pyroskip"));
    EXPECT_FALSE(MakeUserDir(""));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(LineCount(err), 2) << err;
    EXPECT_NE(err.find(scratch / "file"), std::string::npos) << err;
    EXPECT_EQ(Contents(scratch / "file"), "x");
}

TEST(UserFiles, AWriteReplacesTheWholeFileKeepingItsModeAndLinks) {
    Scratch scratch;
    const std::string path = scratch / "settings.ini";
    ASSERT_TRUE(WriteFileAtomically(path, "first\n"));
    EXPECT_EQ(Contents(path), "first\n");
    chmod(path.c_str(), 0600);
    ASSERT_TRUE(WriteFileAtomically(path, "second\n"));
    EXPECT_EQ(Contents(path), "second\n");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A link to the player's own copy stays a link; the copy is replaced.
    const std::string link = scratch / "link.ini";
    fs::create_symlink(path, link);
    ASSERT_TRUE(WriteFileAtomically(link, "third\n"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Contents(path), "third\n");
    EXPECT_EQ(scratch.Entries(), 2) << "a temporary file was left behind";
}

TEST(UserFiles, AFailedWriteSaysSoOnceAndLeavesNothingBehind) {
    Scratch scratch;
    fs::create_directory(scratch / "folder");
    fs::create_directory(scratch / "locked");
    chmod((scratch / "locked").c_str(), 0500);
    const bool root = geteuid() == 0;
    const std::string targets[] = {scratch / "missing/settings.ini", scratch / "folder",
                                   scratch / "locked/settings.ini"};
    for (const std::string& target : targets) {
        if (root && target.find("locked") != std::string::npos) {
            continue;  // root writes anywhere
        }
        SCOPED_TRACE(target);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(WriteFileAtomically(target, "bytes"));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(LineCount(err), 1) << err;
        EXPECT_NE(err.find(target), std::string::npos) << err;
    }
    EXPECT_TRUE(fs::is_directory(scratch / "folder"));
    EXPECT_TRUE(fs::is_empty(scratch / "folder"));
    EXPECT_EQ(scratch.Entries(), 2) << "a temporary file was left behind";
    chmod((scratch / "locked").c_str(), 0700);
}

}  // namespace
