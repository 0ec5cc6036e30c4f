// The player's settings file: how a broken one is read, and that it is
// written only when the player changes something.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "front/settings.h"
#include "platform.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/front_link.h"
#include "platform/sdl/user_files.h"
#include "sdl_game_fixture.h"

namespace {

namespace fs = std::filesystem;
using sdlgame::LineCount;
using sdlgame::ScopedEnv;

// Runs the loading and saving of settings against real files in throwaway folders. Each test
// points XDG_CONFIG_HOME at a Scratch folder, so the settings file is pyroskip/settings.ini below
// it, and then goes through Load, ChangeSettings and often Load again to see what reached the
// disk. The settings in force are shared by the whole process and outlive a test, so each test
// calls Load before it relies on CurrentSettings. SameSettings compares them with Defaults field
// by field.
const PlayerSettings Defaults = DefaultPlayerSettings();

// Compared here rather than with the code under test.
bool SameBindings(const Bindings& a, const Bindings& b) {
    // The counts go first, so memcmp covers only the codes in use: with a count of 2 it compares 8
    // bytes, and what lies past them may differ.
    return a.count == b.count &&
           std::memcmp(a.codes, b.codes, sizeof(int32_t) * static_cast<size_t>(a.count)) == 0;
}

// Fields are listed by hand, so a setting that is not named here can differ without failing a
// test.
bool SameSettings(const PlayerSettings& a, const PlayerSettings& b) {
    if (a.musicVolume != b.musicVolume || a.effectsVolume != b.effectsVolume || a.calm != b.calm ||
        a.language != b.language || a.fullscreen != b.fullscreen || a.scale != b.scale ||
        a.audioBuffer != b.audioBuffer) {
        return false;
    }
    for (int action = 0; action < ActionCount; ++action) {
        if (!SameBindings(a.keys[action], b.keys[action]) ||
            !SameBindings(a.pad[action], b.pad[action])) {
            return false;
        }
    }
    return true;
}

// Owns one fresh folder for the length of a test. It cannot be copied, since two owners would both
// delete the same folder.
class Scratch {
public:
    Scratch() {
        // mkdtemp writes the real name over the X's, so this must be a writable array, and dir_
        // can take it only after the call.
        char pattern[] = "/tmp/pyroskip-settings-XXXXXX";
        EXPECT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    ~Scratch() {
        // Full permissions come back first, as a locked folder could not be emptied. The error is
        // ignored because a test may never have made the folder.
        std::error_code ignored;
        fs::permissions(dir_ / "pyroskip", fs::perms::owner_all, ignored);
        fs::remove_all(dir_);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const fs::path& Path() const { return dir_; }
    // Gives the path only: the folder and the file are there once a test or a saved change has
    // made them.
    fs::path File() const { return dir_ / "pyroskip" / "settings.ini"; }

private:
    fs::path dir_;
};

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ofstream makes no folders, so the parent comes first. The stream is a temporary that closes with
// its statement, so the bytes are in the file on return.
void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// What LoadPlayerSettings said on stderr.
std::string Load() {
    testing::internal::CaptureStderr();
    LoadPlayerSettings();
    return testing::internal::GetCapturedStderr();
}

// Starts from the settings in force, so the volume is the one field a change built from this can
// alter.
PlayerSettings WithMusic(int volume) {
    PlayerSettings settings = CurrentSettings();
    settings.musicVolume = volume;
    return settings;
}

TEST(SettingsFile, AMissingFileMeansTheDefaultsAndNothingIsWrittenUntilAChange) {
    Scratch scratch;
    ScopedEnv config("XDG_CONFIG_HOME", scratch.Path().c_str());
    EXPECT_EQ(Load(), "");
    EXPECT_TRUE(SameSettings(CurrentSettings(), Defaults));
    EXPECT_FALSE(fs::exists(scratch.Path() / "pyroskip")) << "a folder made without a change";

    ChangeSettings(WithMusic(40));
    EXPECT_EQ(CurrentSettings().musicVolume, 40);
    ASSERT_TRUE(fs::is_regular_file(scratch.File()));
    // Reading the file again shows that the 40 was saved and does not merely linger in memory.
    EXPECT_EQ(Load(), "");
    EXPECT_EQ(CurrentSettings().musicVolume, 40) << Contents(scratch.File());
}

TEST(SettingsFile, CommandLineOptionsCountForTheRunButAreNotKept) {
    Scratch scratch;
    ScopedEnv config("XDG_CONFIG_HOME", scratch.Path().c_str());
    Write(scratch.File(), "calm = off\nlanguage = ja\n");
    EXPECT_EQ(Load(), "");
    // As main does with --calm and --language en.
    SetCalmPictures(true);
    SetScreenLanguage(LanguageEnglish);
    EXPECT_TRUE(CurrentSettings().calm);
    // WithMusic copies the settings in force, so the calm handed over here is true, from the
    // option. The file must still say off afterwards.
    ChangeSettings(WithMusic(60));
    EXPECT_TRUE(CalmPictures());
    // This load drops the options: calm returns to off and the language to ja, while the 60 comes
    // from the saved change.
    EXPECT_EQ(Load(), "");
    EXPECT_FALSE(CurrentSettings().calm) << Contents(scratch.File());
    EXPECT_EQ(CurrentSettings().language, LanguageJapanese);
    EXPECT_EQ(CurrentSettings().musicVolume, 60);
}

// A file that cannot be read: one line on stderr naming it, the defaults for
// what it could not give, and the file as it was until the player changes a
// setting.
TEST(SettingsFile, ABrokenFileGivesTheDefaultsOneLineAndStaysUntilAChange) {
    // Worked out rather than random, so each run reads the same bytes: 13 first, then 151, with
    // none above 250.
    std::string garbage(4096, '\0');
    for (size_t i = 0; i < garbage.size(); ++i) {
        garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
    }
    const std::string large(10 * 1024 * 1024, 'x');
    struct Case {
        const char* name;
        std::string bytes;  // empty: a folder in the file's place
        bool unreadable;
        const char* says;
        bool writable;  // a change replaces it
    };
    const Case cases[] = {
        {"garbage", garbage, false, "line", true},
        {"10 MB", large, false, "larger than 64 KB", true},
        {"folder", "", false, "Is a directory", false},
        {"unreadable", "music_volume = 5\n", true, "Permission denied", true},
        {"bad values", "music_volume = 5\nscale = 10\nkey.jump = Nothing\ncalm = on\n", false,
         "lines 2, 3 cannot be read", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.unreadable && geteuid() == 0) {
            continue;  // root reads every file
        }
        Scratch scratch;
        ScopedEnv config("XDG_CONFIG_HOME", scratch.Path().c_str());
        if (c.bytes.empty()) {
            fs::create_directories(scratch.File());
        } else {
            Write(scratch.File(), c.bytes);
        }
        if (c.unreadable) {
            chmod(scratch.File().c_str(), 0);
        }
        const std::string err = Load();
        EXPECT_EQ(LineCount(err), 1) << err;
        EXPECT_NE(err.find(scratch.File().string()), std::string::npos) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        PlayerSettings expected = Defaults;
        if (std::string(c.name) == "bad values") {
            expected.musicVolume = 5;
            expected.calm = true;
        }
        EXPECT_TRUE(SameSettings(CurrentSettings(), expected));
        // The test has to read the file itself to compare it. Mode 0 is put back below, so that
        // the change meets the file as the load did.
        if (c.unreadable) {
            chmod(scratch.File().c_str(), 0600);
        }
        if (c.bytes.empty()) {
            EXPECT_TRUE(fs::is_directory(scratch.File()));
        } else {
            EXPECT_EQ(Contents(scratch.File()), c.bytes) << "changed without a change";
        }
        if (c.unreadable) {
            chmod(scratch.File().c_str(), 0);
        }

        testing::internal::CaptureStderr();
        ChangeSettings(WithMusic(20));
        const std::string written = testing::internal::GetCapturedStderr();
        if (c.unreadable) {
            chmod(scratch.File().c_str(), 0600);
        }
        if (c.writable) {
            EXPECT_EQ(written, "");
            EXPECT_EQ(Load(), "");
            EXPECT_EQ(CurrentSettings().musicVolume, 20);
            // In "bad values" calm came from the broken file, so replacing that file must carry
            // its good lines over.
            EXPECT_EQ(CurrentSettings().calm, expected.calm) << "a setting read is kept";
        } else {
            EXPECT_EQ(LineCount(written), 1) << written;
            EXPECT_TRUE(fs::is_directory(scratch.File()));
        }
    }
}

// Copy A turns calm on while copy B, started before, presses F11.
TEST(SettingsFile, TwoCopiesEachKeepWhatTheirPlayerChanged) {
    Scratch scratch;
    ScopedEnv config("XDG_CONFIG_HOME", scratch.Path().c_str());
    Write(scratch.File(), "music_volume = 70\n");
    EXPECT_EQ(Load(), "");
    PlayerSettings a = CurrentSettings();
    a.calm = true;
    // Copy A is played by writing the file directly, so this process still holds the settings from
    // before A's change.
    Write(scratch.File(), SettingsText(a));  // as copy A saves it
    // Taken from memory, so b has the old calm. Saving the whole of b would undo what A did; only
    // the scale, which b changed, may replace what the file says.
    PlayerSettings b = CurrentSettings();
    b.scale = 2;
    ChangeSettings(b);
    EXPECT_EQ(Load(), "");
    EXPECT_TRUE(CurrentSettings().calm) << Contents(scratch.File());
    EXPECT_EQ(CurrentSettings().scale, 2);
    EXPECT_EQ(CurrentSettings().musicVolume, 70);
}

// A settings file that is a named pipe, or a link to a device: a change is
// not saved, the window says why, and the file is left as it was.
TEST(SettingsFile, AFileThatIsNotRegularIsLeftAsItWas) {
    for (const bool device : {false, true}) {
        SCOPED_TRACE(device ? "link to a device" : "named pipe");
        Scratch scratch;
        ScopedEnv config("XDG_CONFIG_HOME", scratch.Path().c_str());
        fs::create_directories(scratch.File().parent_path());
        std::string target = "/dev/null";
        // Opening a pipe for reading waits for a writer, so a load that simply opened this one
        // would hang.
        if (!device) {
            ASSERT_EQ(mkfifo(scratch.File().c_str(), 0600), 0);
        } else {
            // As root a device of our own, which a faulty writer may replace.
            const fs::path own = scratch.Path() / "null-device";
            // mknod can fail even for root, as in some containers; the link then leads to
            // /dev/null.
            if (geteuid() == 0 && mknod(own.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
                target = own.string();
            }
            fs::create_symlink(target, scratch.File());
        }
        EXPECT_EQ(LineCount(Load()), 1);
        PlayerSettings settings = CurrentSettings();
        settings.calm = !settings.calm;  // what C does
        testing::internal::CaptureStderr();
        ChangeSettings(settings);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(LineCount(err), 1) << err;
        EXPECT_NE(LastUserFileProblem().find(scratch.File().string()), std::string::npos);
        EXPECT_NE(LastUserFileProblem().find("not a regular file"), std::string::npos);
        EXPECT_EQ(frontEnd.notice, "Settings not kept: " + LastUserFileProblem());
        struct stat info;
        // is_symlink looks at the link itself and stat follows it, so neither the link nor the
        // device behind it may have been replaced by a plain file.
        if (device) {
            EXPECT_TRUE(fs::is_symlink(scratch.File()));
            ASSERT_EQ(stat(target.c_str(), &info), 0);
            EXPECT_TRUE(S_ISCHR(info.st_mode)) << target << " is no longer a device";
        } else {
            EXPECT_TRUE(fs::is_fifo(scratch.File()));
        }
    }
}

}  // namespace
