// The front end in Japanese: every text it draws with values in it (the
// prompts, the result card, the records, the notices) comes out of the
// table in Japanese, the values put in after, and nothing of it stays
// English.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "front/board_words.h"
#include "front/front.h"
#include "front/key_names.h"
#include "front/prompts.h"
#include "front/result_card.h"
#include "front/texts.h"

namespace {

// Words that stay as they are in a Japanese text: names printed on keys and
// pads, the command line's words and the settings file's.
const char* const Kept[] = {"Start",  "Esc",  "Escape", "Enter", "pyroskip",
                            "replay", "name", "http",   "AUTO",  "UTF"};

// The first word of two or more ASCII letters with a small letter in it that
// is none of the kept ones: "" when there is none.
std::string EnglishWord(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        size_t end = i;
        bool small = false;
        while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) {
            small = small || std::islower(static_cast<unsigned char>(text[end]));
            ++end;
        }
        if (end == i) {
            ++i;
            continue;
        }
        const std::string word = text.substr(i, end - i);
        bool kept = false;
        for (const char* k : Kept) {
            kept = kept || word == k;
        }
        if (small && word.size() >= 2 && !kept) {
            return word;
        }
        i = end;
    }
    return "";
}

// Each English line, shown in Japanese, has no English word left.
void ExpectJapanese(const std::vector<std::string>& english) {
    for (const std::string& line : english) {
        const std::string shown = Translated(line, LanguageJapanese);
        EXPECT_EQ(EnglishWord(shown), "") << line << " -> " << shown;
    }
}

GameRecord Game(int level, int64_t frames, int hits, bool won, bool autoMode,
                const std::string& daily = "") {
    GameOutcome outcome{true, level, autoMode, won, 100, 100 + frames, hits};
    GameRecord record = RecordOfGame(outcome, "2026-12-18T10:00:00", daily);
    record.replay = "1.R";
    return record;
}

}  // namespace

TEST(FrontJapanese, TemplatesTakeTheirValuesAfterTranslation) {
    struct Case {
        const char* english;
        const char* japanese;
    };
    const Case cases[] = {
        {"Skipping to the game: 42 %. Escape quits.",
         "ゲームまで飛ばしています: 42 %。Escape で終了。"},
        {"Level 3 best survival: 2026_level-3.replay", "レベル 3 最長生存: 2026_level-3.replay"},
        {"Best at level 3: 42.3 s, cleared with 2 hits",
         "レベル 3 の最高: 42.3 秒、被弾 2 でクリア"},
        {"Best at level 3: 42.3 s", "レベル 3 の最高: 42.3 秒"},
        // A text inside a text is translated in its turn, a key is not.
        {"Level 2, AUTO: game over", "レベル 2、AUTO: ゲームオーバー"},
        {"Replay over: level 1, won on frame 90, 1 hit taken. Escape quits.",
         "リプレイ終了: レベル 1、フレーム 90 でクリア、被弾 1。Escape で終了。"},
        {"Left Shift: start", "Left Shift: スタート"},
        {"key 1234", "キー 1234"},
        // A number's place takes digits only; the prefix rows still stand.
        {"Level x: cleared", "Level x: cleared"},
        {"Daily challenge: 3 played, 1 cleared", "デイリーチャレンジ: 3 プレイ、1 クリア"},
        {"Records not kept: disk full", "記録を残せませんでした: disk full"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Translated(c.english, LanguageJapanese), c.japanese);
        EXPECT_EQ(Translated(c.english, LanguageEnglish), c.english);
    }
}

TEST(FrontJapanese, PromptsCardRecordsAndNoticesHaveNoEnglishLeft) {
    SetScreenLanguage(LanguageJapanese);
    PlayerSettings settings = DefaultPlayerSettings();
    // The prompts in Japanese, whole, with the keys and with the pad's
    // buttons (a direction among them).
    const PromptLines keys = TitlePrompts(settings, false, LanguageJapanese);
    EXPECT_EQ(keys.first, "Z: スタート   P: メニュー   A 長押し: AUTO");
    EXPECT_EQ(TitlePrompts(settings, false).first, "Z: start   P: menu   hold A: AUTO");
    BindAlone(settings.pad, ActionJump, PadDpadUp);
    const PromptLines pad = TitlePrompts(settings, true, LanguageJapanese);
    EXPECT_EQ(pad.first.rfind("十字キー上: スタート   Start: メニュー", 0), 0u) << pad.first;
    for (const std::string& line : {keys.first, keys.second, pad.first, pad.second}) {
        EXPECT_EQ(EnglishWord(line), "") << line;
    }

    // The result card, as each kind of game and board setting shows it.
    std::snprintf(settings.board, sizeof settings.board, "http://b");
    const std::vector<GameRecord> games = {
        Game(3, 3000, 1, true, false), Game(3, 2538, 0, true, false), Game(2, 600, 4, false, true),
        Game(5, 900, 2, false, false, "2026-12-18"), Game(5, 1200, 0, true, false, "2026-12-18")};
    for (size_t end = 1; end <= games.size(); ++end) {
        const std::vector<GameRecord> before(games.begin(), games.begin() + end);
        ExpectJapanese(ResultCardLines(ResultCardOf(before), settings));
    }
    std::snprintf(settings.name, sizeof settings.name, "X");
    ExpectJapanese(ResultCardLines(ResultCardOf(games), settings));

    // The records view's lines, a replay of each kind among them.
    FrontState front{};
    ResetFront(&front);
    SetFrontRecords(&front, games, "/1/2");
    ExpectJapanese(front.recordsLines);
    ExpectJapanese({FrontText(TextRecordsClose, LanguageEnglish), "Today's daily challenge (D)",
                    "B: Send to the board the last game",
                    "B: Send to the board the last game, as X"});

    // The notices with values, and the daily challenge's line on the title.
    std::string url;
    ExpectJapanese({
        "Skipping to the game: 7 %. Escape quits.",
        "Replay over: level 4, AUTO, lost on frame 1200, 3 hits taken. Escape quits.",
        "Replay over: no game finished. Escape quits.",
        "Not the daily challenge: it is the first game, at level 5. D starts it again.",
        "Your records are full: the oldest 12 games are left out",
        "Daily challenge 2026-12-18: level 5, the first game",
        "Daily challenge 2026-12-18: level 5 (Right), then start. D: again",
        "D: today's daily challenge",
        "No finished game to send yet",
        "Sending to the board...",
        BoardRunsUrl("X", "X", &url),
        BoardRunsUrl("http://b", "", &url),
        BoardAnswerLine(0, "2"),
        BoardAnswerLine(201, "3"),
        BoardAnswerLine(200, "4"),
        BoardAnswerLine(500, "5"),
    });
}
