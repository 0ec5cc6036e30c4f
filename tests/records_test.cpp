// The player's records: a won and a lost game as the recorder sees them,
// their sums per level, the history written and read back, broken histories
// refused by line, and the names replays are saved under.
#include "replay/records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"
#include "replay/replay_run.h"
#include "screens.h"

namespace {

constexpr int GameSeconds = 60;
constexpr int StartingHits = 5;

// Plays a game from the title with `start` held on the frame that starts it
// and `during` held after, until its result; the finished game as recorded.
GameOutcome PlayGame(uint32_t seed, int level, uint32_t start, uint32_t during) {
    StartProgram(seed);
    ReplayRecorder recorder;
    StartReplayRecorder(&recorder, false);
    for (int step = 1; step < level; ++step) {
        RunFrames(1, BitRight);
        RecordFrame(&recorder, padBits);
        RunFrames(1, 0);
        RecordFrame(&recorder, padBits);
    }
    RunFrames(1, start);
    RecordFrame(&recorder, padBits);
    for (int frame = 0; frame < 2 * GameSeconds * 60 && !HasFinishedGame(recorder); ++frame) {
        RunFrames(1, during);
        RecordFrame(&recorder, padBits);
    }
    EXPECT_TRUE(HasFinishedGame(recorder));
    return recorder.watch.lastFinished;
}

TEST(Records, AWonAndALostGameAsTheHistoryKeepsThemAndAsTheyAddUp) {
    // AUTO carries the square through a level-5 game; standing still at level
    // 1 the fifth hit ends it early.
    const GameRecord won =
        RecordOfGame(PlayGame(11, 5, BitConfirm | BitAuto, BitAuto), "2026-12-15T18:35:02");
    const GameRecord lost = RecordOfGame(PlayGame(3, 1, BitConfirm, 0), "2026-12-15T18:40:11");
    EXPECT_EQ(won.level, 5);
    EXPECT_TRUE(won.autoMode);
    EXPECT_TRUE(won.won);
    // The game's whole minute, counted from the title frame that started it.
    EXPECT_EQ(won.tenths, GameSeconds * 10);
    EXPECT_LT(won.hits, StartingHits);
    EXPECT_EQ(lost.level, 1);
    EXPECT_FALSE(lost.autoMode);
    EXPECT_FALSE(lost.won);
    EXPECT_EQ(lost.hits, StartingHits);
    EXPECT_GT(lost.tenths, 0);
    EXPECT_LT(lost.tenths, GameSeconds * 10);

    std::vector<GameRecord> history = {won, lost};
    history[0].replay = ReplayFileName(won);
    std::vector<GameRecord> read;
    std::string error;
    ASSERT_TRUE(ParseHistory(FormatHistory(history), &read, &error)) << error;
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].replay, "2026-12-15_18-35-02_level-5_AUTO_won.replay");
    EXPECT_EQ(read[1].tenths, lost.tenths);
    EXPECT_EQ(read[1].replay, "");

    LevelRecords levels[RecordLevels];
    SumRecords(read, levels);
    EXPECT_EQ(levels[0].played, 1);
    EXPECT_EQ(levels[0].cleared, 0);
    EXPECT_EQ(levels[0].bestSurvival, 1);
    EXPECT_EQ(levels[0].fewestHits, -1);  // no cleared game
    EXPECT_EQ(levels[4].played, 1);
    EXPECT_EQ(levels[4].cleared, 1);
    EXPECT_EQ(levels[4].bestSurvival, 0);
    EXPECT_EQ(levels[4].fewestHits, 0);
    for (int level = 2; level <= 4; ++level) {
        EXPECT_EQ(levels[level - 1].played, 0);
    }

    const std::vector<std::string> lines = RecordsLines(read);
    const std::string hits = std::to_string(won.hits);
    EXPECT_EQ(lines[5], "  5        1        1  60.0 s AUTO    " + hits + " AUTO");
    EXPECT_EQ(lines.back(), "Level 5 best survival: 2026-12-15_18-35-02_level-5_AUTO_won.replay");
}

TEST(Records, AmongEqualRecordsTheFirstStandsUnlessOnlyALaterOneCanBeWatched) {
    const std::vector<GameRecord> games = {
        {"2026-12-01T10:00:00", 3, false, true, 600, 2, ""},
        {"2026-12-02T10:00:00", 3, false, false, 300, 5, "b.replay"},
        {"2026-12-03T10:00:00", 3, false, true, 600, 2, "c.replay"},
        {"2026-12-04T10:00:00", 3, true, true, 600, 2, "d.replay"},
        // A lost game with fewer hits is no record of a cleared one.
        {"2026-12-05T10:00:00", 3, false, false, 120, 1, "e.replay"},
    };
    LevelRecords levels[RecordLevels];
    SumRecords(games, levels);
    EXPECT_EQ(levels[2].played, 5);
    EXPECT_EQ(levels[2].cleared, 3);
    EXPECT_EQ(levels[2].bestSurvival, 2);
    EXPECT_EQ(levels[2].fewestHits, 2);
}

TEST(Records, BrokenHistoriesAreRefusedByTheirLine) {
    const std::string head = "pyroskip records 1\n";
    const std::string good = "2026-12-15T18:35:02 5 AUTO won 60.0 0 -\n";
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"pyroskip replay 1\n", "line 1: not a pyroskip records file"},
        {"pyroskip records 2\n" + good, "line 1: records format version '2'"},
        {head + good.substr(0, good.size() - 1), "cut short"},
        {head + "2026-12-15T18:35:02 5 AUTO won 60.0 0\n", "line 2: a game takes 7 words"},
        {head + good + "2026-13-15 18:35:02 5 AUTO won 60.0 0 -\n", "line 3: a game takes"},
        {head + "2026/12/15T18:35:02 5 AUTO won 60.0 0 -\n", "line 2: bad date"},
        {head + "2026-12-15T18:35:02 6 AUTO won 60.0 0 -\n", "line 2: bad level '6'"},
        {head + "2026-12-15T18:35:02 5 auto won 60.0 0 -\n", "line 2: 'AUTO' or '-'"},
        {head + "2026-12-15T18:35:02 5 - draw 60.0 0 -\n", "line 2: 'won' or 'lost'"},
        {head + "2026-12-15T18:35:02 5 - won 60.05 0 -\n", "line 2: bad seconds"},
        {head + "2026-12-15T18:35:02 5 - won 60 0 -\n", "line 2: bad seconds"},
        {head + "2026-12-15T18:35:02 5 - lost 6.0 6 -\n", "line 2: bad hits '6'"},
        {head + "2026-12-15T18:35:02 5 - won 60.0 0 ../../.bashrc\n", "line 2: bad replay name"},
        {head + "2026-12-15T18:35:02 5 - won 60.0 0 C:\\x.replay\n", "line 2: bad replay name"},
        {head + std::string(MaxHistoryBytes, '#') + "\n", "longer than 4 MiB"},
    };
    for (const auto& c : cases) {
        std::vector<GameRecord> records;
        std::string error;
        EXPECT_FALSE(ParseHistory(c.text, &records, &error)) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error << " | " << c.error;
    }
    std::vector<GameRecord> records;
    std::string error;
    EXPECT_TRUE(ParseHistory(head + "# a comment\n\n" + good, &records, &error)) << error;
    EXPECT_EQ(records.size(), 1u);
    EXPECT_TRUE(ParseHistory("", &records, &error));
    EXPECT_TRUE(records.empty());
    // An editor's byte order mark before the first line only.
    EXPECT_TRUE(ParseHistory("\xEF\xBB\xBF" + head + good, &records, &error)) << error;
    EXPECT_EQ(records.size(), 1u);
    EXPECT_FALSE(ParseHistory(head + "\xEF\xBB\xBF" + good, &records, &error));
}

TEST(Records, ReplayNamesGiveDateLevelAndOutcomeAndStayInTheirFolder) {
    GameRecord lost = {"2026-01-02T03:04:05", 2, false, false, 123, 5, ""};
    EXPECT_EQ(ReplayFileName(lost), "2026-01-02_03-04-05_level-2_lost.replay");
    EXPECT_TRUE(IsPlainReplayName(ReplayFileName(lost)));
    for (const char* name :
         {"", ".replay", "a/b.replay", "a\\b.replay", "a b.replay", "..", "caf\xc3\xa9.replay"}) {
        EXPECT_FALSE(IsPlainReplayName(name)) << name;
    }
    EXPECT_FALSE(IsPlainReplayName(std::string(MaxReplayNameBytes + 1, 'a')));
}

}  // namespace
