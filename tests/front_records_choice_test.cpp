// The records view's saved replays and folder row: newest first and a few
// at most, chosen by the arrows, taken by Enter or a click as a request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/front.h"
#include "front/key_names.h"
#include "front/records_choice.h"

namespace {

GameRecord Game(int level, const std::string& replay) {
    GameRecord game{};
    game.date = "2026-12-15T18:35:02";
    game.level = level;
    game.tenths = 612;
    game.hits = 1;
    game.replay = replay;
    return game;
}

std::string Name(int n) {
    return "2026-12-15_18-35-0" + std::to_string(n) + "_level-1_w1.replay";
}

class RecordsChoiceTest : public testing::Test {
protected:
    void SetUp() override {
        ResetFront(&front);
        // Seven games with replays, one without, and one with a name that
        // is no plain file name.
        for (int n = 0; n < 7; ++n) {
            games.push_back(Game(n % 5 + 1, Name(n)));
        }
        games.push_back(Game(2, ""));
        games.push_back(Game(3, "../elsewhere.replay"));
        SetFrontRecords(&front, games, "/home/p/.local/share/pyroskip/replays");
    }
    FrontState front;
    std::vector<GameRecord> games;
};

TEST_F(RecordsChoiceTest, ListsTheNewestReplaysAndTheFolder) {
    SetRecordsChoices(&front, games, true);
    ASSERT_EQ(front.listedCount, MaxListedReplays);
    EXPECT_EQ(front.listedReplays[0].file, Name(6));
    EXPECT_EQ(front.listedReplays[MaxListedReplays - 1].file, Name(2));
    EXPECT_NE(front.listedReplays[0].shown.find("level 2"), std::string::npos)
        << front.listedReplays[0].shown;
    EXPECT_NE(front.listedReplays[0].shown.find("61.2 s"), std::string::npos)
        << front.listedReplays[0].shown;
    EXPECT_EQ(RecordsChoiceCount(front), MaxListedReplays + 1);

    SetRecordsChoices(&front, {}, false);
    EXPECT_EQ(RecordsChoiceCount(front), 0) << "no folder row where the platform cannot show it";
    front.recordsOpen = true;
    EXPECT_FALSE(RecordsChoiceKey(&front, KeyReturn, false));
}

TEST_F(RecordsChoiceTest, EnterPlaysTheChosenReplayFromTheMenusRecords) {
    SetRecordsChoices(&front, games, true);
    FrontTogglePause(&front);
    front.recordsOpen = true;
    front.recordsFromMenu = true;
    FrontTakeRequests(&front);
    // Up from the first row wraps to the folder's row, and back down.
    EXPECT_TRUE(FrontKeyDown(&front, KeyUp, false, false));
    EXPECT_EQ(front.recordsRow, MaxListedReplays);
    EXPECT_TRUE(FrontKeyDown(&front, KeyDown, false, false));
    EXPECT_TRUE(FrontKeyDown(&front, KeyDown, false, false));
    EXPECT_TRUE(front.recordsOpen) << "the arrows move, they do not close the records";
    EXPECT_TRUE(FrontKeyDown(&front, KeyReturn, false, false));
    const FrontRequests asked = FrontTakeRequests(&front);
    EXPECT_TRUE(asked.playReplay);
    EXPECT_FALSE(asked.openReplaysFolder);
    EXPECT_EQ(front.replayChosen, Name(5));
    EXPECT_FALSE(FrontStandingStill(front)) << "the loop must go on to see the request";
}

TEST_F(RecordsChoiceTest, TheFolderRowAsksToShowTheFolder) {
    SetRecordsChoices(&front, games, true);
    front.recordsOpen = true;
    FrontKeyDown(&front, KeyUp, false, false);
    EXPECT_TRUE(FrontKeyDown(&front, KeyReturn, false, false));
    const FrontRequests asked = FrontTakeRequests(&front);
    EXPECT_TRUE(asked.openReplaysFolder);
    EXPECT_FALSE(asked.playReplay);
    EXPECT_TRUE(front.recordsOpen) << "the records stay while the folder opens";
    EXPECT_EQ(front.replaysFolder, "/home/p/.local/share/pyroskip/replays");

    // A click on the first replay's row plays it; one elsewhere closes.
    const int firstRowY = RecordsChoicesTop(front) + 21 + 5;
    FrontPointer(&front, 100, firstRowY);
    EXPECT_TRUE(FrontTakeRequests(&front).playReplay);
    EXPECT_EQ(front.replayChosen, Name(6));
    front.recordsOpen = true;
    FrontPointer(&front, 100, 80);
    EXPECT_FALSE(front.recordsOpen);
    EXPECT_FALSE(FrontTakeRequests(&front).playReplay);
}

}  // namespace
