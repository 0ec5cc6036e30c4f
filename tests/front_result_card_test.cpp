// The card over the result screen: its lines from the game just played and
// the records before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "front/key_names.h"
#include "front/result_card.h"

namespace {

// A game of `level`, lasting `frames` from its start, as the recorder saw it.
GameRecord Game(int level, int64_t frames, int hits, bool won = false, bool autoMode = false,
                const std::string& daily = "") {
    // The game starts at frame 100, not 0, so its length has to come from the difference of the
    // two frames: 2538 frames run from 100 to 2638 and must give 42.3 s, not 43.9 s. Every record
    // gets the same date and time, so a test can tell games apart in time only by their order in
    // the vector.
    GameOutcome outcome{true, level, autoMode, won, 100, 100 + frames, hits};
    return RecordOfGame(outcome, "2026-12-18T10:00:00", daily);
}

// Matches a whole line exactly, wherever it stands on the card; part of a line is not enough.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST(ResultCard, ShowsTheGameJustPlayedAndItsStanding) {
    const PlayerSettings settings = DefaultPlayerSettings();
    // 2538 frames at 60 a second: 42.3 s.
    const GameRecord now = Game(3, 2538, 2);
    struct Case {
        const char* what;
        std::vector<GameRecord> before;
        GameRecord game;
        const char* best;  // null: no line of the best
        // Checked both ways: the "New record" line must be there when true and absent when false.
        bool newRecord;
    };
    // A best counts only games of its own kind: another level, an AUTO game or a daily leaves the
    // level's best alone, and a daily is measured against the same day's. There 42.3 s beats that
    // day's 600 frames (10.0 s), though another day's game lasted 50.0 s. Equal time is no new
    // record, but between two cleared games of 3600 frames the fewer hits win.
    const Case cases[] = {
        {"the first game", {}, now, "Best at level 3: 42.3 s", true},
        {"a longer one before", {Game(3, 3000, 0)}, now, "Best at level 3: 50.0 s", false},
        {"a shorter one before", {Game(3, 600, 0)}, now, "Best at level 3: 42.3 s", true},
        {"as long before", {Game(3, 2538, 0)}, now, "Best at level 3: 42.3 s", false},
        {"longer, but at level 2", {Game(2, 3000, 0)}, now, "Best at level 3: 42.3 s", true},
        {"longer, but AUTO", {Game(3, 3000, 0, true, true)}, now, "Best at level 3: 42.3 s", true},
        {"longer, but a daily",
         {Game(3, 3000, 0, false, false, "2026-12-18")},
         now,
         "Best at level 3: 42.3 s",
         true},
        {"cleared with fewer hits than before",
         {Game(3, 3600, 4, true)},
         Game(3, 3600, 1, true),
         "Best at level 3: 60.0 s, cleared with 1 hits",
         true},
        {"cleared with more hits than before",
         {Game(3, 3600, 0, true)},
         Game(3, 3600, 1, true),
         "Best at level 3: 60.0 s, cleared with 0 hits",
         false},
        {"AUTO", {}, Game(3, 2538, 2, false, true), nullptr, false},
        {"the day's daily, after another day's",
         {Game(5, 3000, 0, false, false, "2026-12-17"),
          Game(5, 600, 0, false, false, "2026-12-18")},
         Game(5, 2538, 2, false, false, "2026-12-18"),
         "Best of the day: 42.3 s",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GameRecord> records = c.before;
        // The game just played must go in last: the card takes the last record as its subject and
        // the earlier ones as those to beat.
        records.push_back(c.game);
        const ResultCard card = ResultCardOf(records);
        EXPECT_TRUE(card.shown);
        const std::vector<std::string> lines = ResultCardLines(card, settings);
        const std::string time = TenthsText(c.game.tenths);
        EXPECT_TRUE(Has(lines, "Time survived: " + time));
        EXPECT_TRUE(Has(lines, "Hits taken: " + std::to_string(c.game.hits)));
        if (c.best != nullptr) {
            EXPECT_TRUE(Has(lines, c.best)) << lines[3];
        } else {
            EXPECT_TRUE(Has(lines, "AUTO games are no record of yours"));
        }
        EXPECT_EQ(Has(lines, "New record"), c.newRecord);
    }
    // With the formatter out of the expected value, the time is checked here as literal text.
    const std::vector<std::string> first = ResultCardLines(ResultCardOf({now}), settings);
    EXPECT_EQ(first[0], "Level 3: game over");
    EXPECT_EQ(first[1], "Time survived: 42.3 s");
    const std::vector<std::string> daily =
        ResultCardLines(ResultCardOf({Game(5, 60, 0, true, true, "2026-12-18")}), settings);
    // A daily's heading gives its date in place of the level, here 5.
    EXPECT_EQ(daily[0], "Daily challenge 2026-12-18, AUTO: cleared");
}

// The keys are the player's; the board's line only with a board.
TEST(ResultCard, NamesThePlayersKeysAndTheBoardWhenOneIsSet) {
    PlayerSettings settings = DefaultPlayerSettings();
    const ResultCard card = ResultCardOf({Game(1, 600, 0)});
    // The lines are built anew from the settings on each call, so one card serves for every change
    // of key, board and name below.
    std::vector<std::string> lines = ResultCardLines(card, settings);
    EXPECT_EQ(lines.back(), "Z: to the title   S: save the replay   R: your records");
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("Send to the board"), std::string::npos) << line;
    }
    // Jump's key is the one that leads to the title, so its new binding replaces Z in the line.
    BindAlone(settings.keys, ActionJump, 'j');
    std::snprintf(settings.board, sizeof settings.board, "http://127.0.0.1:8080");
    lines = ResultCardLines(card, settings);
    // With a board set, its line comes last and the keys' line moves up one.
    EXPECT_EQ(lines[lines.size() - 2], "J: to the title   S: save the replay   R: your records");
    EXPECT_EQ(lines.back(), "B: Send to the board (give a name first: name = in the settings)");
    std::snprintf(settings.name, sizeof settings.name, "ada");
    EXPECT_EQ(ResultCardLines(card, settings).back(), "B: Send to the board, as ada");
    // Without records there is no game to show.
    EXPECT_FALSE(ResultCardOf({}).shown);
}
