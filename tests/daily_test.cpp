// The daily challenge's rule: dates, the seeds a date gives, the replay's
// daily line, and the records that keep daily games apart.
#include "replay/daily.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "replay/records.h"
#include "replay/replay_file.h"

namespace {

TEST(Daily, OnlyCalendarDatesNameADay) {
    // The accepted range begins at 2000-01-01, with 1999-12-31 refused below, and still takes
    // 9999-12-31. Leap days count where the year has them.
    for (const char* date : {"2026-12-18", "2024-02-29", "2000-01-01", "9999-12-31"}) {
        EXPECT_TRUE(IsDailyDate(date)) << date;
    }
    // Besides impossible days this covers the form: two digits for month and day, hyphens, nothing
    // after the day and no empty text.
    for (const char* date : {"2023-02-29", "1900-02-29", "2026-13-01", "2026-00-10", "2026-04-31",
                             "1999-12-31", "2026-1-18", "2026-12-18x", "2026/12/18", ""}) {
        EXPECT_FALSE(IsDailyDate(date)) << date;
    }
}

// FNV-1a of "pyroskip-daily-2026-12-18", worked out apart from the game:
// the low and high halves. Every platform plays this day with these seeds.
TEST(Daily, SeedsComeFromTheDateAndNoTypedSeedGivesThem) {
    const RunSeeds seeds = DailySeeds("2026-12-18");
    // Fixed numbers catch a change to the hashed text or a swap of the halves, either of which
    // would give every date a different game.
    EXPECT_EQ(seeds.platformStart, 4021095369u);
    EXPECT_EQ(seeds.startUp, 2272959462u);
    // A typed seed seeds both alike: no day's seeds are equal, and no two
    // days of the century share theirs.
    std::set<std::pair<uint32_t, uint32_t>> seen;
    for (int year = 2000; year < 2100; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= 31; ++day) {
                char date[16];
                std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
                // The loops offer 31 days for each month, and the date check drops those that do
                // not exist, such as 2001-02-30.
                if (!IsDailyDate(date)) {
                    continue;
                }
                const RunSeeds s = DailySeeds(date);
                EXPECT_NE(s.platformStart, s.startUp) << date;
                // insert reports false for a pair already in the set. Only the pair has to be
                // unique, so two dates may share one half.
                EXPECT_TRUE(seen.insert({s.platformStart, s.startUp}).second) << date;
            }
        }
    }
}

// Closes a replay text with an end line whose last field is the hash of everything before it,
// final newline included. Any edit to the text must therefore come before this call.
std::string WithEnd(std::string text) {
    char end[64];
    std::snprintf(end, sizeof end, "end 1 0000000000000000 %016llx\n",
                  static_cast<unsigned long long>(HashBytes(HashStart, text.data(), text.size())));
    return text + end;
}

TEST(Daily, TheDailyLineFollowsTheSeedsOnceAndRoundTrips) {
    const std::string head = "pyroskip replay 1\ngame 1.0.0\nseeds 1 2\n";
    Replay replay;
    std::string error;
    ASSERT_TRUE(ParseReplay(WithEnd(head + "daily 2026-12-18\nstart 0\n.\n"), &replay, &error))
        << error;
    EXPECT_EQ(replay.daily, "2026-12-18");
    EXPECT_TRUE(replay.contentIntact);
    // Formatting has to give back the same bytes, so the daily line must return to its place
    // between seeds and start.
    EXPECT_EQ(FormatReplay(replay), WithEnd(head + "daily 2026-12-18\nstart 0\n.\n"));
    // The same Replay is filled again, so this also checks that a parse clears the date left by
    // the one before.
    ASSERT_TRUE(ParseReplay(WithEnd(head + "start 0\n.\n"), &replay, &error)) << error;
    EXPECT_EQ(replay.daily, "");
    const struct {
        const char* lines;
        const char* error;
    } broken[] = {
        {"daily 2026-02-30\nstart 0\n.\n", "line 4: 'daily' takes a date"},
        {"daily\nstart 0\n.\n", "line 4: 'daily' takes a date"},
        {"daily 2026-12-18\ndaily 2026-12-18\nstart 0\n.\n", "line 5: 'start' expected"},
        {"start 0\ndaily 2026-12-18\n.\n", "line 5"},
    };
    for (const auto& b : broken) {
        EXPECT_FALSE(ParseReplay(WithEnd(head + b.lines), &replay, &error)) << b.lines;
        EXPECT_NE(error.find(b.error), std::string::npos) << b.lines << ": " << error;
    }
}

TEST(Daily, RecordsKeepDailyGamesOffTheLevels) {
    GameRecord daily = {"2026-12-18T10:00:00", 5, false, true, 600, 1, "", "2026-12-18"};
    // The daily field is left out and must come back empty, which marks a free game.
    GameRecord free = {"2026-12-18T11:00:00", 5, false, false, 123, 5, ""};
    std::vector<GameRecord> records;
    std::string error;
    ASSERT_TRUE(ParseHistory(FormatHistory({daily, free}), &records, &error)) << error;
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].daily, "2026-12-18");
    EXPECT_EQ(records[1].daily, "");
    LevelRecords levels[RecordLevels];
    SumRecords(records, levels);
    // Both games are at level 5, index 4, but the total counts just the free one. The daily game
    // was won, so cleared would be 1 if it had slipped in.
    EXPECT_EQ(levels[4].played, 1);
    EXPECT_EQ(levels[4].cleared, 0);
    EXPECT_EQ(levels[4].bestSurvival, 1);
    // The colons of the time become hyphens in the file name, and the challenge's date is added
    // before the level.
    EXPECT_EQ(ReplayFileName(daily), "2026-12-18_10-00-00_daily-2026-12-18_level-5_won.replay");
    const std::vector<std::string> lines = RecordsLines(records);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Daily challenge: 1 played, 1 cleared"),
              lines.end());
    EXPECT_FALSE(
        ParseHistory("pyroskip records 1\n2026-12-18T10:00:00 5 - won 10.0 1 - "
                     "daily=2026-02-30\n",
                     &records, &error));
}

}  // namespace

// The runner's own test, as a program the shell starts: Linux only (the
// Windows runner's outputs are compared with these under wine).
#ifndef _WIN32
namespace {

// Returns the exit status, or -1 if the command could not be started or did not exit normally.
// Error output is merged into out so that messages can be checked as well.
int RunShell(const std::string& command, std::string* out) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    char buffer[512];
    out->clear();
    // Reads to the end before pclose, so the program can finish writing. Lines longer than the
    // buffer arrive in pieces and are joined again.
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        *out += buffer;
    }
    const int status = pipe == nullptr ? -1 : pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The runner records the day's game and --verify checks its seeds and level.
TEST(Daily, TheRunnerRecordsAndVerifiesTheDaysGame) {
    // mkdtemp writes the final name into this array, so it has to be writable and is copied only
    // afterwards.
    char folder[] = "/tmp/pyroskip-daily.XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
    const std::string sim = PYROSKIP_SIM;
    std::string out;
    const struct {
        const char* script;
        int status;
        const char* says;
    } cases[] = {
        {"right\n.\nright\n.\nright\n.\nright\n.\nconfirm\n.*640\n", 0,
         "verified: daily challenge 2026-12-18, level 5, lost"},
        {"confirm\n.*3000\n", 1, "played at level 5, not 1"},
        {"right\n.\nright\n.\nright\n.\nright\n.\nconfirm\n.*640\nconfirm\n.*30\nconfirm\n.*640\n",
         1, "the first game after start-up"},
    };
    for (const auto& c : cases) {
        std::FILE* script = std::fopen((dir + "/s.txt").c_str(), "w");
        std::fputs(c.script, script);
        std::fclose(script);
        ASSERT_EQ(RunShell(sim + " --daily 2026-12-18 --input " + dir + "/s.txt --record " + dir +
                               "/d.replay",
                           &out),
                  0)
            << out;
        EXPECT_EQ(RunShell(sim + " --replay " + dir + "/d.replay --verify", &out), c.status) << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
    }
    // Status 2 marks refused arguments, unlike the 1 of a failed verification: a typed seed cannot
    // be combined with a day, and the day must exist.
    EXPECT_EQ(RunShell(sim + " --daily 2026-12-18 --seed 3", &out), 2);
    EXPECT_EQ(RunShell(sim + " --daily 2026-02-30", &out), 2);
    std::filesystem::remove_all(dir);
}

}  // namespace
#endif
