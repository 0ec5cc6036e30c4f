// The records on the disk: nothing is written until a game is finished, a
// broken history is one line and is set aside whole, and a saved replay
// never replaces a file and is linked from the history.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "desktop/user_records.h"
#include "platform/sdl/user_files.h"
#include "sdl_game_fixture.h"

namespace {

namespace fs = std::filesystem;
using sdlgame::LineCount;
using sdlgame::ScopedEnv;

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct UserRecordsTest : ::testing::Test {
    fs::path home;
    fs::path folder;  // the game's data folder
    std::unique_ptr<ScopedEnv> data;
    void SetUp() override {
        char pattern[] = "/tmp/pyroskip-records-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home = pattern;
        folder = home / "pyroskip";
        data = std::make_unique<ScopedEnv>("XDG_DATA_HOME", home.c_str());
    }
    void TearDown() override {
        data.reset();
        fs::remove_all(home);
    }
};

const GameRecord Won = {"2026-12-15T18:35:02", 5, true, true, 600, 1, ""};
const GameRecord Lost = {"2026-12-15T18:40:11", 2, false, false, 234, 5, ""};

TEST_F(UserRecordsTest, NothingIsWrittenUntilAGameIsFinished) {
    UserRecords records;
    LoadUserRecords(&records);
    EXPECT_TRUE(records.games.empty());
    EXPECT_FALSE(fs::exists(folder));
    AddGameRecord(&records, Won);
    std::vector<GameRecord> read;
    std::string error;
    ASSERT_TRUE(ParseHistory(Contents(folder / "history.txt"), &read, &error)) << error;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].tenths, 600);
    EXPECT_FALSE(fs::exists(folder / "replays"));
}

TEST_F(UserRecordsTest, ABrokenHistoryIsOneLineAndIsSetAsideWholeAtTheNextGame) {
    fs::create_directories(folder);
    const std::string broken = "pyroskip records 1\n2026-12-15T18:35:02 9 - won 60.0 0 -\n";
    std::ofstream(folder / "history.txt", std::ios::binary) << broken;
    std::ofstream(folder / "history.txt.broken", std::ios::binary) << "an older one";
    UserRecords records;
    testing::internal::CaptureStderr();
    LoadUserRecords(&records);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(LineCount(err), 1) << err;
    EXPECT_NE(err.find("line 2: bad level '9'"), std::string::npos) << err;
    EXPECT_TRUE(records.games.empty());
    // Left as it is while no game is finished.
    EXPECT_EQ(Contents(folder / "history.txt"), broken);

    AddGameRecord(&records, Lost);
    EXPECT_EQ(Contents(folder / "history.txt.broken"), "an older one");
    EXPECT_EQ(Contents(folder / "history.txt.broken-2"), broken);
    std::vector<GameRecord> read;
    std::string error;
    ASSERT_TRUE(ParseHistory(Contents(folder / "history.txt"), &read, &error)) << error;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].level, 2);
}

TEST_F(UserRecordsTest, ASavedReplayTakesAFreeNameAndTheHistoryLinksIt) {
    UserRecords records;
    LoadUserRecords(&records);
    AddGameRecord(&records, Won);
    fs::create_directories(folder / "replays");
    const fs::path taken = folder / "replays" / "2026-12-15_18-35-02_level-5_AUTO_won.replay";
    std::ofstream(taken, std::ios::binary) << "not ours";
    const std::string path = SaveLastReplay(&records, "pyroskip replay 1\n");
    EXPECT_EQ(path,
              (folder / "replays" / "2026-12-15_18-35-02_level-5_AUTO_won-2.replay").string());
    EXPECT_EQ(Contents(taken), "not ours");
    EXPECT_EQ(Contents(path), "pyroskip replay 1\n");
    EXPECT_FALSE(records.lastUnsaved);

    UserRecords again;
    LoadUserRecords(&again);
    ASSERT_EQ(again.games.size(), 1u);
    EXPECT_EQ(again.games[0].replay, "2026-12-15_18-35-02_level-5_AUTO_won-2.replay");
}

// A game quit is written as quit and keeps the last finished game the one
// whose replay can still be saved.
TEST_F(UserRecordsTest, AGameQuitIsWrittenAsQuitAndHasNoReplayToSave) {
    UserRecords records;
    LoadUserRecords(&records);
    AddGameRecord(&records, Lost);
    GameRecord quit = {"2026-12-15T18:45:00", 3, false, false, 412, 2, ""};
    quit.quit = true;
    AddGameRecord(&records, quit);
    EXPECT_FALSE(records.lastUnsaved);
    const std::string text = Contents(folder / "history.txt");
    EXPECT_NE(text.find("\n2026-12-15T18:45:00 3 - quit 41.2 2 -\n"), std::string::npos) << text;
}

std::vector<GameRecord> HistoryOnDisk(const fs::path& folder) {
    std::vector<GameRecord> read;
    std::string error;
    EXPECT_TRUE(ParseHistory(Contents(folder / "history.txt"), &read, &error)) << error;
    return read;
}

// Two copies of the game over one data folder, each with the history it read
// at its start: each one's games and replays stay, a daily game's day too.
TEST_F(UserRecordsTest, TwoCopiesKeepEachOthersGamesAndReplays) {
    UserRecords a;
    UserRecords b;
    LoadUserRecords(&a);
    LoadUserRecords(&b);
    GameRecord daily = Lost;
    daily.daily = "2026-12-15";
    ASSERT_TRUE(AddGameRecord(&a, daily));
    ASSERT_TRUE(AddGameRecord(&b, Won));
    const std::string saved = SaveLastReplay(&a, "pyroskip replay 1\n");
    ASSERT_FALSE(saved.empty());
    const std::vector<GameRecord> read = HistoryOnDisk(folder);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].date, Lost.date);
    EXPECT_EQ(read[0].replay, a.lastGame.replay);
    EXPECT_FALSE(a.lastGame.replay.empty());
    EXPECT_EQ(read[0].daily, "2026-12-15");
    EXPECT_EQ(read[1].date, Won.date);
    EXPECT_EQ(read[1].replay, "");
    EXPECT_EQ(b.lastGame.date, Won.date) << "the other copy's game taken for this one's";
}

// The same in two processes finishing games at once: the folder's lock
// keeps every line.
TEST_F(UserRecordsTest, TwoRunningCopiesLoseNoGame) {
    constexpr int Copies = 2;
    constexpr int Games = 25;
    pid_t copies[Copies];
    for (int copy = 0; copy < Copies; ++copy) {
        copies[copy] = fork();
        ASSERT_GE(copies[copy], 0);
        if (copies[copy] == 0) {
            UserRecords records;
            LoadUserRecords(&records);
            int failed = 0;
            for (int game = 0; game < Games; ++game) {
                GameRecord record = copy == 0 ? Won : Lost;
                record.hits = game % 5;
                failed += AddGameRecord(&records, record) ? 0 : 1;
            }
            _exit(failed);
        }
    }
    for (pid_t copy : copies) {
        int status = 0;
        waitpid(copy, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(HistoryOnDisk(folder).size(), static_cast<size_t>(Copies * Games));
}

// A history grown to the reader's limit: the oldest games go, one line says
// so, and what is written reads at the next start.
TEST_F(UserRecordsTest, AHistoryAtItsLimitDropsItsOldestGamesAndStillReads) {
    const size_t lineBytes = FormatHistory({Lost}).size() - FormatHistory({}).size();
    std::vector<GameRecord> many((MaxHistoryBytes - FormatHistory({}).size()) / lineBytes - 1,
                                 Lost);
    many.front().hits = 0;  // the oldest, to be left out
    fs::create_directories(folder);
    std::ofstream(folder / "history.txt", std::ios::binary) << FormatHistory(many);
    UserRecords records;
    LoadUserRecords(&records);
    ASSERT_EQ(records.games.size(), many.size());
    testing::internal::CaptureStderr();
    for (int game = 0; game < 3; ++game) {
        ASSERT_TRUE(AddGameRecord(&records, Won));
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("the oldest"), std::string::npos) << err;
    EXPECT_GE(records.leftOut, 1u);
    EXPECT_LE(Contents(folder / "history.txt").size(), MaxHistoryBytes);
    const std::vector<GameRecord> read = HistoryOnDisk(folder);
    ASSERT_GT(read.size(), 3u);
    EXPECT_EQ(read.front().hits, Lost.hits);
    EXPECT_EQ(read.back().date, Won.date);
}

// A history the game cannot write: the window has the line to show.
TEST_F(UserRecordsTest, AHistoryThatIsNotAFileIsNotWrittenAndTheProblemIsKept) {
    fs::create_directories(folder);
    ASSERT_EQ(mkfifo((folder / "history.txt").c_str(), 0600), 0);
    UserRecords records;
    testing::internal::CaptureStderr();
    LoadUserRecords(&records);
    EXPECT_FALSE(AddGameRecord(&records, Won));
    testing::internal::GetCapturedStderr();
    EXPECT_NE(LastUserFileProblem().find((folder / "history.txt").string()), std::string::npos)
        << LastUserFileProblem();
    EXPECT_TRUE(fs::is_fifo(folder / "history.txt"));
    EXPECT_EQ(records.games.size(), 1u) << "the game is still shown in the records";
}

}  // namespace
