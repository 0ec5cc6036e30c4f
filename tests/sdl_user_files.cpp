// The player's folders and the atomic write behind every file the game keeps
// for the player.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/sdl/user_files.h"
#include "sdl_game_fixture.h"

namespace {

namespace fs = std::filesystem;
using sdlgame::LineCount;
using sdlgame::ScopedEnv;

// A temporary folder per instance, deleted with its content at the end of the test. Copying is
// ruled out because two owners would both delete the same folder.
class Scratch {
public:
    Scratch() {
        char pattern[] = "/tmp/pyroskip-user-XXXXXX";
        // mkdtemp writes the final name into `pattern`, which therefore is a writable array.
        // EXPECT is used since gtest's fatal assertions cannot return from a constructor.
        EXPECT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    // remove_all deletes symbolic links themselves and does not follow them, so a link to
    // /dev/null costs the device nothing.
    ~Scratch() { fs::remove_all(dir_); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::string operator/(const char* name) const { return (dir_ / name).string(); }
    // Everything in the folder, so that a test sees anything left behind.
    int Entries() const {
        // Counts direct children, without descending; a symbolic link is one entry whether or not
        // its target exists.
        return static_cast<int>(std::distance(fs::directory_iterator(dir_), {}));
    }

private:
    fs::path dir_;
};

// A file that cannot be opened reads as an empty string, so comparing with expected text fails
// rather than throws.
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
    // With HOME unset or empty there is no fallback and the answer is an empty string, yet in the
    // last case the absolute config path still stands on its own.
    const Case cases[] = {
        {"/x/conf", "/x/data", "/home/p", "/x/conf/pyroskip", "/x/data/pyroskip"},
        {nullptr, nullptr, "/home/p", "/home/p/.config/pyroskip", "/home/p/.local/share/pyroskip"},
        // A relative XDG path is to be ignored.
        {"conf", "", "/home/p", "/home/p/.config/pyroskip", "/home/p/.local/share/pyroskip"},
        {nullptr, nullptr, nullptr, "", ""},
        {"/x/conf", nullptr, "", "/x/conf/pyroskip", ""},
    };
    for (const Case& c : cases) {
        // A std::string cannot be built from a null pointer, hence the substitutes for unset
        // variables.
        SCOPED_TRACE(std::string(c.config ? c.config : "(unset)") + " " + (c.home ? c.home : "-"));
        ScopedEnv config("XDG_CONFIG_HOME", "");
        ScopedEnv data("XDG_DATA_HOME", "");
        ScopedEnv home("HOME", "");
        // Keeps unset apart from empty: null removes the variable, while "" as in the third case
        // leaves it present without a value.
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
    // Neither `a` nor `a/b` exists yet, so one call has to make three levels.
    const std::string deep = scratch / "a/b/pyroskip";
    EXPECT_TRUE(MakeUserDir(deep));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(MakeUserDir(deep)) << "a folder that is there already";

    std::ofstream(scratch / "file") << "x";
    // One capture spans both failing calls, and each has to report a single line, which makes the
    // two lines counted below.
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
    // Swapping in a new file would bring that file's own mode along, so the writer has to carry
    // the old one over.
    chmod(path.c_str(), 0600);
    ASSERT_TRUE(WriteFileAtomically(path, "second\n"));
    EXPECT_EQ(Contents(path), "second\n");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A link to the player's own copy stays a link; the copy is replaced.
    const std::string link = scratch / "link.ini";
    fs::create_symlink(path, link);
    ASSERT_TRUE(WriteFileAtomically(link, "third\n"));
    // is_symlink looks at the link itself and Contents(path) at its target; together they show
    // that the write went through the link.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Contents(path), "third\n");
    // The two entries are settings.ini and link.ini.
    EXPECT_EQ(scratch.Entries(), 2) << "a temporary file was left behind";
}

TEST(UserFiles, AFailedWriteSaysSoOnceAndLeavesNothingBehind) {
    Scratch scratch;
    fs::create_directory(scratch / "folder");
    fs::create_directory(scratch / "locked");
    // Mode 0500 lets the folder be listed and entered, but no file can be created in it.
    chmod((scratch / "locked").c_str(), 0500);
    const bool root = geteuid() == 0;
    // Three separate causes: a parent that does not exist, a target that is itself a folder, and a
    // parent without write permission.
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
    // Just `folder` and `locked` remain, so the missing parent was not created either.
    EXPECT_EQ(scratch.Entries(), 2) << "a temporary file was left behind";
    // Write permission comes back so that Scratch could empty the folder if something had landed
    // in it.
    chmod((scratch / "locked").c_str(), 0700);
}

// What `path` itself is (a link is not followed): S_IFIFO, S_IFLNK, ...
mode_t TypeAt(const std::string& path) {
    struct stat info;
    // Zero stands for nothing there, as it matches none of the file types.
    return lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

void MakeSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // sun_path is a short fixed array. The strict comparison leaves room for the closing zero,
    // which the zeroed structure supplies.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    // Binding is what creates the socket's entry in the folder; the entry stays after the
    // descriptor is closed.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

// A device to be refused: as root one made here, which a faulty writer may
// replace at no cost; else the system's /dev/null, which only root could.
std::string DeviceToRefuse(const Scratch& scratch) {
    const std::string own = scratch / "null-device";
    // Even root may be denied mknod, as in some containers, and then /dev/null is used as well.
    // Major 1, minor 3 is Linux's null device.
    if (geteuid() == 0 && mknod(own.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        return own;
    }
    return "/dev/null";
}

TEST(UserFiles, OnlyARegularFileIsReplacedWhateverALinkLeadsTo) {
    Scratch scratch;
    ASSERT_EQ(mkfifo((scratch / "fifo").c_str(), 0600), 0);
    MakeSocket(scratch / "socket");
    fs::create_directory(scratch / "folder");
    const std::string device = DeviceToRefuse(scratch);
    std::ofstream(scratch / "shared", std::ios::binary) << "two names";
    // Replacing one of two hard links would leave the other name with the old content, so this
    // file is to be refused.
    fs::create_hard_link(scratch / "shared", scratch / "other-name");
    fs::create_symlink(scratch / "fifo", scratch / "to-fifo");
    fs::create_symlink(device, scratch / "to-device");
    fs::create_symlink(scratch / "folder", scratch / "to-folder");
    fs::create_symlink(scratch / "nothing", scratch / "to-nothing");
    // The link names itself, so resolving it never reaches a file.
    fs::create_symlink(scratch / "loop", scratch / "loop");
    // Counted instead of written as a number: there are ten entries, or eleven when the device was
    // made in this folder.
    const int entries = scratch.Entries();
    const struct Case {
        std::string path;
        std::string says;
    } cases[] = {
        {scratch / "fifo", "not a regular file"},
        {scratch / "socket", "not a regular file"},
        {scratch / "folder", "a folder"},
        {scratch / "shared", "other hard links"},
        {scratch / "to-fifo", "not a regular file"},
        {scratch / "to-device", "not a regular file"},
        {scratch / "to-folder", "a folder"},
        {scratch / "to-nothing", "a symbolic link to nothing"},
        {scratch / "loop", "a loop of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Noted before the write and compared after it, so that a link turned into a regular file
        // shows even if the write reports failure.
        const mode_t type = TypeAt(c.path);
        testing::internal::CaptureStderr();
        // Opening a fifo for writing blocks while nobody reads it, so the refusal has to come
        // before any such open or the test hangs.
        EXPECT_FALSE(WriteFileAtomically(c.path, "bytes\n"));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(LineCount(err), 1) << err;
        EXPECT_NE(err.find(c.path), std::string::npos) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        // The reason printed to stderr is also kept for the program to ask for afterwards.
        EXPECT_NE(LastUserFileProblem().find(c.says), std::string::npos);
        EXPECT_EQ(TypeAt(c.path), type);
    }
    struct stat info;
    ASSERT_EQ(stat(device.c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode)) << device << " is no longer a device";
    EXPECT_TRUE(fs::is_empty(scratch / "folder"));
    EXPECT_EQ(Contents(scratch / "shared"), "two names");
    EXPECT_EQ(scratch.Entries(), entries) << "a temporary file was left behind";
}

// Control characters in a path reach the terminal escaped.
TEST(UserFiles, APathInAProblemIsEscaped) {
    // The name holds a terminal sequence that sets the window title, from escape to bell. Its
    // folder does not exist, so the write fails and the path gets into the message.
    Scratch scratch;
    const std::string path = scratch / "x\033]0;PWNED\007/settings.ini";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteFileAtomically(path, "bytes"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find('\033'), std::string::npos) << err;
    // The doubled backslashes look for the literal text \x1b and \x07, so the control bytes have
    // to be spelled out and not just dropped.
    EXPECT_NE(err.find("x\\x1b]0;PWNED\\x07"), std::string::npos) << err;
}

// Two copies saving under one name at once: each file is kept under a name
// of its own, and nothing that was there is replaced.
TEST(UserFiles, NewFilesRacingForOneNameEachTakeANameOfTheirOwn) {
    Scratch scratch;
    const std::string stem = scratch / "2026-12-15_18-35-02_level-5_won";
    // The plain name is taken from the start, so both processes have to find other names from
    // their first save on.
    std::ofstream(stem + ".replay", std::ios::binary) << "not ours";
    constexpr int Copies = 2;
    constexpr int Saves = 20;
    pid_t copies[Copies];
    for (int copy = 0; copy < Copies; ++copy) {
        copies[copy] = fork();
        ASSERT_GE(copies[copy], 0);
        if (copies[copy] == 0) {
            int failed = 0;
            for (int save = 0; save < Saves; ++save) {
                // Each save has bytes of its own, such as "1/7", so an overwritten file shows as a
                // missing content later.
                const std::string bytes = std::to_string(copy) + "/" + std::to_string(save);
                // An empty return counts as a failed save. At most 20 can fail, which fits into an
                // exit status.
                failed += WriteNewUserFile(stem, ".replay", bytes).empty() ? 1 : 0;
            }
            // Leaves without unwinding: the child's copy of `scratch` would otherwise delete the
            // folder the other processes still use, and gtest would run on in the child.
            _exit(failed);
        }
    }
    // Both children have to be done before the folder is read, or saves still under way would be
    // missed.
    for (pid_t copy : copies) {
        int status = 0;
        waitpid(copy, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(Contents(stem + ".replay"), "not ours");
    std::set<std::string> saved;
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch / "")) {
        saved.insert(Contents(entry.path().string()));
    }
    // 2 * 20 saves and the file that was there make 41. The set merges equal contents, so a lost
    // or doubled save lowers this count, while the entry count below catches extra files.
    EXPECT_EQ(saved.size(), static_cast<size_t>(Copies * Saves + 1));
    EXPECT_EQ(scratch.Entries(), Copies * Saves + 1) << "a temporary file was left behind";
}

}  // namespace
