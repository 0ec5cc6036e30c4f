// The first start's screen, the question before quitting, the toggles'
// marks and the front end's texts in both languages.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "front/first_start.h"
#include "front/front.h"
#include "front/key_names.h"
#include "front/layout.h"
#include "front/texts.h"

namespace {

// Calm pictures and the screen language are set through free functions, outside the FrontState, so
// both SetUp and TearDown put them back to off and Japanese. Without that, a test's choices would
// leak into the next one.
class FirstStartTest : public testing::Test {
protected:
    void SetUp() override {
        ResetFront(&front);
        SetCalmPictures(false);
        SetScreenLanguage(LanguageJapanese);
        LoadFrontSettings(&front, nullptr);
        // Drops whatever loading has asked for, so that a test's first look at the requests shows
        // only what the test itself caused.
        FrontTakeRequests(&front);
    }
    void TearDown() override {
        SetCalmPictures(false);
        SetScreenLanguage(LanguageJapanese);
    }
    // Presses each key once, as a first press and not a repeat, and expects the front end to take
    // it. A key that should be left to the game can't go through here: those tests call
    // FrontKeyDown themselves and expect false.
    void Keys(std::initializer_list<int32_t> codes) {
        for (int32_t code : codes) {
            EXPECT_TRUE(FrontKeyDown(&front, code, false, false)) << code;
        }
    }
    FrontState front;
};

TEST_F(FirstStartTest, ChoicesTakeEffectAtOnceAndAreStoredOnlyOnStart) {
    BeginFirstStart(&front, LanguageEnglish);
    EXPECT_EQ(CurrentScreenLanguage(), LanguageEnglish) << "the preselected language";
    EXPECT_TRUE(FrontStandingStill(front));
    EXPECT_TRUE(FrontOverlayShown(front));
    EXPECT_TRUE(FrontTakeRequests(&front).pauseChanged);
    // Every key is the screen's: none reaches the game, Escape quits nothing
    // where the platform does not quit on it.
    Keys({'q', KeyEscape, 'p', 'm'});
    EXPECT_FALSE(front.paused);
    EXPECT_FALSE(front.muted);
    // Calm on by its row, the language back to Japanese; nothing stored yet.
    Keys({KeyUp, KeyUp, KeyRight, KeyDown, KeyReturn});
    // Start is the row chosen at first. Two steps up pass the language and reach calm, Right turns
    // it on, one step down returns to the language, and Return switches English to Japanese.
    EXPECT_TRUE(CalmPictures());
    EXPECT_EQ(CurrentScreenLanguage(), LanguageJapanese);
    // Covers every key since the last take, so the false quit below also answers for the Escape
    // pressed earlier.
    FrontRequests asked = FrontTakeRequests(&front);
    EXPECT_FALSE(asked.storeSettings);
    EXPECT_FALSE(asked.quit);
    Keys({KeyDown, 'z'});  // Start, by the jump key
    EXPECT_FALSE(front.firstStart);
    EXPECT_FALSE(FrontStandingStill(front));
    asked = FrontTakeRequests(&front);
    EXPECT_TRUE(asked.storeSettings);
    // The pause change is asked for twice in the screen's life, once when it opens and once when
    // it closes, because the game stands still in between.
    EXPECT_TRUE(asked.pauseChanged);
    EXPECT_NE(front.storedText.find("calm = on\n"), std::string::npos);
    EXPECT_NE(front.storedText.find("language = ja\n"), std::string::npos);
    // An unchanged choice is stored too: the player made it.
    ResetFront(&front);
    LoadFrontSettings(&front, nullptr);
    BeginFirstStart(&front, LanguageEnglish);
    // Start is already the chosen row, so a single Return accepts the preselected choices.
    Keys({KeyReturn});
    EXPECT_TRUE(FrontTakeRequests(&front).storeSettings);
    EXPECT_NE(front.storedText.find("language = en\n"), std::string::npos);
    // The first half left calm on; off here shows that the earlier choice is not carried into a
    // fresh start. The newline in the searched text pins the whole value.
    EXPECT_NE(front.storedText.find("calm = off\n"), std::string::npos);
}

TEST_F(FirstStartTest, PadStickAndClicksChooseToo) {
    BeginFirstStart(&front, LanguageJapanese);
    // One full push moves one row, from Start to the language; the return to 0 lets go of the
    // stick.
    FrontStick(&front, 1, -32767);  // up: the language
    FrontStick(&front, 1, 0);
    EXPECT_EQ(front.firstStartRow, FirstStartLanguage);
    FrontPadButton(&front, PadDpadLeft);
    EXPECT_EQ(CurrentScreenLanguage(), LanguageEnglish);
    // The click both changes calm and leaves its row chosen, which the A button below relies on.
    // The click outside the rows must not move that choice.
    FrontPointer(&front, 300, FirstStartRowY(FirstStartCalm) + 5);
    EXPECT_TRUE(CalmPictures());
    FrontPointer(&front, 10, 10);  // not a row
    EXPECT_TRUE(front.firstStart);
    FrontPadButton(&front, PadA);  // on the calm row: changes it back
    EXPECT_FALSE(CalmPictures());
    FrontPointer(&front, 300, FirstStartRowY(FirstStartGo) + 5);
    EXPECT_FALSE(front.firstStart);
}

TEST_F(FirstStartTest, TheScreenCoversThePictureAndEscapeQuitsWhereEscapeDoes) {
    // Static, so the picture starts all zero and its pixels stay off the stack.
    static Framebuffer picture;
    front.escapeQuits = true;
    BeginFirstStart(&front, LanguageEnglish);
    DrawFrontOverlay(front, &picture);
    int panel = 0;
    for (uint32_t pixel : picture.pixels) {
        panel += pixel == layout::PanelColor ? 1 : 0;
    }
    // Three quarters rather than the whole, since the texts and the chosen row's colour take some
    // of the panel's pixels.
    EXPECT_GT(panel, ScreenWidth * ScreenHeight * 3 / 4);
    // The chosen row (Start) is marked.
    EXPECT_EQ(picture.pixels[(FirstStartRowY(FirstStartGo) + 1) * ScreenWidth + 400],
              layout::ChosenCellColor);
    Keys({KeyEscape});
    const FrontRequests asked = FrontTakeRequests(&front);
    EXPECT_TRUE(asked.quit);
    EXPECT_FALSE(asked.storeSettings) << "no choice, no file";
}

TEST_F(FirstStartTest, ConfirmQuitAsksFirstWhereEscapeQuits) {
    // Off, Escape is the game's (the platform quits on it).
    front.escapeQuits = true;
    // False means the key was not taken, so the caller acts on it.
    EXPECT_FALSE(FrontKeyDown(&front, KeyEscape, false, false));
    PlayerSettings settings = FrontSettings(&front);
    settings.confirmQuit = true;
    ChangeFrontSettings(&front, settings);
    // Clears what the settings change asked for before the quit requests are checked.
    FrontTakeRequests(&front);
    // On: asks; any other key goes on; Escape again or Enter quits.
    struct Case {
        int32_t second;
        bool quits;
    };
    // 'p' would open the menu at any other time, so it shows that the key answering the question
    // is used up by it.
    for (const Case c : {Case{KeyEscape, true}, Case{KeyReturn, true}, Case{KeyKeypadEnter, true},
                         Case{'x', false}, Case{'p', false}}) {
        SCOPED_TRACE(c.second);
        Keys({KeyEscape});
        EXPECT_TRUE(front.quitAsking);
        EXPECT_TRUE(FrontStandingStill(front));
        EXPECT_TRUE(FrontOverlayShown(front));
        // The third argument marks a repeat. It is taken but must not count as the second Escape,
        // or holding the key down would ask and quit in one go.
        EXPECT_TRUE(FrontKeyDown(&front, KeyEscape, true, false)) << "a held Escape's repeats";
        EXPECT_FALSE(FrontTakeRequests(&front).quit);
        Keys({c.second});
        const FrontRequests asked = FrontTakeRequests(&front);
        EXPECT_EQ(asked.quit, c.quits);
        EXPECT_FALSE(front.paused) << "the key that goes on opens nothing";
        if (!c.quits) {
            EXPECT_FALSE(FrontStandingStill(front));
        }
        // An answer that quits is not checked to close the question, so it is closed by hand; the
        // next case's Escape then asks anew.
        front.quitAsking = false;
    }
    // A pad button or a click goes on too.
    Keys({KeyEscape});
    FrontPadButton(&front, PadA);
    EXPECT_FALSE(front.quitAsking);
    Keys({KeyEscape});
    FrontPointer(&front, 400, 300);
    EXPECT_FALSE(front.quitAsking);
    // In the menu Escape still goes back; where Escape quits nothing (the
    // page), nothing asks.
    Keys({'p', KeyEscape});
    EXPECT_FALSE(front.paused);
    EXPECT_FALSE(front.quitAsking);
    // confirmQuit is still on here: the question needs both it and escapeQuits.
    front.escapeQuits = false;
    EXPECT_FALSE(FrontKeyDown(&front, KeyEscape, false, false));
    EXPECT_FALSE(front.quitAsking);
}

TEST_F(FirstStartTest, TogglesShowTheirMarkInTheScreenLanguage) {
    struct Case {
        int32_t key;
        ScreenLanguage language;
        const char* first;
        const char* second;
    };
    for (const Case& c : {Case{'c', LanguageEnglish, "Calm on", "Calm off"},
                          Case{'c', LanguageJapanese, "落ち着いた画面 オン", "落ち着いた画面 オフ"},
                          Case{KeyF11, LanguageEnglish, "Fullscreen on", "Fullscreen off"}}) {
        SCOPED_TRACE(c.first);
        SetScreenLanguage(c.language);
        FrontTick(&front, front.now + 10000);
        Keys({c.key});
        EXPECT_TRUE(FrontOverlayShown(front));
        EXPECT_STREQ(FrontText(front.toggleMark, c.language), c.first);
        // The second press also restores the setting, which the next case needs: both 'c' cases
        // expect their first press to turn calm on.
        Keys({c.key});
        EXPECT_STREQ(FrontText(front.toggleMark, c.language), c.second);
        // No time has passed since the last press, so this tick lands exactly at the end of the
        // mark's time, when it must already be gone.
        FrontTick(&front, front.now + MarkMilliseconds);
        EXPECT_FALSE(FrontOverlayShown(front));
    }
}

TEST(FrontTexts, EveryTextHasBothLanguagesAndEnglishLooksUpJapanese) {
    for (int id = 0; id < FrontTextCount; ++id) {
        SCOPED_TRACE(id);
        EXPECT_STRNE(FrontText(static_cast<FrontTextId>(id), LanguageEnglish), "");
        EXPECT_STRNE(FrontText(static_cast<FrontTextId>(id), LanguageJapanese), "");
    }
    struct Case {
        const char* english;
        const char* japanese;
    };
    // Whole texts, then a prefix whose value is kept as it is. The last two match nothing, "Replay
    // saved" for want of its colon and value, and come back unchanged.
    for (const Case& c : {Case{"Walk left", "左へ歩く"}, Case{"on", "オン"},
                          Case{"Replay saved: a/b.replay", "リプレイを保存しました: a/b.replay"},
                          Case{"Replay saved", "Replay saved"}, Case{"levels: 3", "levels: 3"}}) {
        EXPECT_EQ(Translated(c.english, LanguageJapanese), c.japanese);
        EXPECT_EQ(Translated(c.english, LanguageEnglish), c.english);
    }
    // Every label the table and the menu show has its Japanese.
    for (int i = 0; i < SettingRowCount; ++i) {
        if (SettingRows[i].label != nullptr) {
            // An unknown text comes back unchanged, so a result equal to the label means that its
            // Japanese is missing. Rows without a label are skipped.
            EXPECT_NE(Translated(SettingRows[i].label, LanguageJapanese), SettingRows[i].label);
        }
    }
    for (const char* label : ActionLabels) {
        EXPECT_NE(Translated(label, LanguageJapanese), label);
    }
}

}  // namespace
