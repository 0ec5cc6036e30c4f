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
    // The AUTO game counts apart and is no record of the player's.
    EXPECT_EQ(levels[4].played, 0);
    EXPECT_EQ(levels[4].autoPlayed, 1);
    EXPECT_EQ(levels[4].autoCleared, 1);
    EXPECT_EQ(levels[4].bestSurvival, -1);
    EXPECT_EQ(levels[4].fewestHits, -1);
    for (int level = 2; level <= 4; ++level) {
        EXPECT_EQ(levels[level - 1].played, 0);
        EXPECT_EQ(levels[level - 1].autoPlayed, 0);
    }

    const std::vector<std::string> lines = RecordsLines(read);
    EXPECT_EQ(lines[1], "  1        1        0  " + std::to_string(lost.tenths / 10) + "." +
                            std::to_string(lost.tenths % 10) + " s" +
                            std::string(lost.tenths >= 100 ? 9 : 10, ' ') + "-" +
                            std::string(20, ' ') + "-");
    EXPECT_EQ(lines[5], "  5        0        0  -" + std::string(14, ' ') + "-" +
                            std::string(20, ' ') + "1, 1");
    // Its replay is no record's, so none is listed.
    EXPECT_EQ(lines.size(), 6u);
}

// Histories written by hand: old lines (no quit) still read; AUTO games and
// games quit never make a best of the player's, and a quit game is kept.
TEST(Records, AutoGamesCountApartAndQuitGamesAreKeptButAreNoBest) {
    const std::string text =
        "pyroskip records 1\n"
        "# date level AUTO outcome seconds hits replay [daily=YYYY-MM-DD]\n"
        "2026-12-01T10:00:00 1 AUTO won 60.0 0 a.replay\n"
        "2026-12-01T10:02:00 1 - lost 12.5 5 -\n"
        "2026-12-01T10:04:00 1 - quit 40.0 2 -\n"
        "2026-12-01T10:06:00 1 AUTO lost 30.0 5 -\n"
        "2026-12-01T10:08:00 1 AUTO quit 50.0 1 -\n"
        "2026-12-01T10:10:00 2 - quit 59.9 0 -\n";
    std::vector<GameRecord> games;
    std::string error;
    ASSERT_TRUE(ParseHistory(text, &games, &error)) << error;
    ASSERT_EQ(games.size(), 6u);
    EXPECT_TRUE(games[2].quit);
    EXPECT_FALSE(games[2].won);
    EXPECT_FALSE(games[1].quit);
    EXPECT_EQ(FormatHistory(games), text);

    LevelRecords levels[RecordLevels];
    SumRecords(games, levels);
    EXPECT_EQ(levels[0].played, 2);
    EXPECT_EQ(levels[0].cleared, 0);
    EXPECT_EQ(levels[0].bestSurvival, 1);  // 12.5 s lost, not 40 s quit or 60 s in AUTO
    EXPECT_EQ(levels[0].fewestHits, -1);
    EXPECT_EQ(levels[0].autoPlayed, 3);
    EXPECT_EQ(levels[0].autoCleared, 1);
    EXPECT_EQ(levels[1].played, 1);
    EXPECT_EQ(levels[1].bestSurvival, -1);

    const std::vector<std::string> lines = RecordsLines(games);
    EXPECT_EQ(lines[1], "  1        2        0  12.5 s" + std::string(9, ' ') + "-" +
                            std::string(20, ' ') + "3, 1");
    EXPECT_EQ(lines[2],
              "  2        1        0  -" + std::string(14, ' ') + "-" + std::string(20, ' ') + "-");
    // The AUTO game's replay is no record's.
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("a.replay"), std::string::npos) << line;
    }

    GameRecord quit = games[2];
    EXPECT_EQ(ReplayFileName(quit), "2026-12-01_10-04-00_level-1_quit.replay");
}

// Leaving during play gives the game in progress, unfinished; away from
// play there is none.
TEST(Records, AGameLeftDuringPlayIsRecordedAsQuit) {
    StartProgram(5);
    ReplayRecorder recorder;
    StartReplayRecorder(&recorder, false);
    GameOutcome game;
    RunFrames(1, 0);
    RecordFrame(&recorder, padBits);
    EXPECT_FALSE(GameInPlay(recorder.watch, recorder.session.totalFrames - 1, &game));
    RunFrames(1, BitConfirm);
    RecordFrame(&recorder, padBits);
    for (int frame = 0; frame < 600; ++frame) {
        RunFrames(1, 0);
        RecordFrame(&recorder, padBits);
    }
    ASSERT_TRUE(GameInPlay(recorder.watch, recorder.session.totalFrames - 1, &game));
    const GameRecord record = RecordOfGame(game, "2026-12-15T18:35:02");
    EXPECT_TRUE(record.quit);
    EXPECT_FALSE(record.won);
    EXPECT_EQ(record.level, 1);
    EXPECT_EQ(record.tenths, 100);  // 600 frames after the one that started it
    EXPECT_EQ(FormatHistory({record}).substr(FormatHistory({}).size()),
              "2026-12-15T18:35:02 1 - quit 10.0 " + std::to_string(record.hits) + " -\n");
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
    // The AUTO game's equal record is no record of the player's.
    EXPECT_EQ(levels[2].played, 4);
    EXPECT_EQ(levels[2].cleared, 2);
    EXPECT_EQ(levels[2].autoPlayed, 1);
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
        {head + "2026-12-15T18:35:02 5 - draw 60.0 0 -\n", "line 2: 'won', 'lost' or 'quit'"},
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
