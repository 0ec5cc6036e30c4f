// The pause menu: its rows and commands, the keys, buttons and clicks the
// front end takes, the requests it leaves for the platform, and the overlay
// picture it draws.
#include <gtest/gtest.h>

#include <initializer_list>

#include "front/front.h"
#include "front/key_names.h"
#include "front/layout.h"
#include "front/menu.h"

namespace {

MenuOutcome Apply(Menu* menu, std::initializer_list<MenuCommand> commands,
                  PlayerSettings* settings) {
    MenuOutcome outcome = MenuStays;
    for (MenuCommand command : commands) {
        outcome = ApplyMenuCommand(menu, command, settings);
    }
    return outcome;
}

TEST(PauseMenu, RowsGoRoundAndEachChangesItsSetting) {
    PlayerSettings settings = DefaultPlayerSettings();
    Menu menu = OpenedMenu();
    EXPECT_EQ(menu.row, CommandMenuRow(CommandResume));
    EXPECT_EQ(Apply(&menu, {MenuUp}, &settings), MenuStays);
    EXPECT_EQ(menu.row, CommandMenuRow(CommandQuit)) << "up from the top goes round to the bottom";
    EXPECT_EQ(menu.row, PauseMenuRows().count - 1);
    EXPECT_EQ(Apply(&menu, {MenuDown}, &settings), MenuStays);
    EXPECT_EQ(menu.row, 0);

    // Music: down from 100 in steps of 10, never past 0 or 100.
    Apply(&menu, {MenuDown, MenuLeft, MenuLeft, MenuLeft}, &settings);
    EXPECT_EQ(menu.row, SettingMenuRow("music_volume"));
    EXPECT_EQ(settings.musicVolume, 70);
    Apply(&menu, {MenuRight, MenuRight, MenuRight, MenuRight}, &settings);
    EXPECT_EQ(settings.musicVolume, 100);
    Apply(&menu, {MenuDown}, &settings);
    for (int i = 0; i < 12; ++i) {
        Apply(&menu, {MenuLeft}, &settings);
    }
    EXPECT_EQ(settings.effectsVolume, 0);
    EXPECT_EQ(settings.musicVolume, 100);

    // Calm, fullscreen and language toggle by left, right and take alike.
    Apply(&menu, {MenuDown, MenuTake}, &settings);
    EXPECT_TRUE(settings.calm);
    Apply(&menu, {MenuRight}, &settings);
    EXPECT_FALSE(settings.calm);
    Apply(&menu, {MenuDown, MenuLeft}, &settings);
    EXPECT_TRUE(settings.fullscreen);
    Apply(&menu, {MenuDown, MenuRight}, &settings);
    EXPECT_EQ(settings.language, LanguageEnglish);
    Apply(&menu, {MenuTake}, &settings);
    EXPECT_EQ(settings.language, LanguageJapanese);
    EXPECT_EQ(Apply(&menu, {MenuDown, MenuTake}, &settings), MenuSavesReplay);
    EXPECT_EQ(Apply(&menu, {MenuDown, MenuTake}, &settings), MenuShowsRecords);

    EXPECT_EQ(Apply(&menu, {MenuBack}, &settings), MenuResumes);
    menu = OpenedMenu();
    EXPECT_EQ(Apply(&menu, {MenuTake}, &settings), MenuResumes);
    EXPECT_EQ(Apply(&menu, {MenuUp, MenuTake}, &settings), MenuQuits);
}

TEST(PauseMenu, AnActionTakesTheNextKeyOrButtonAndNoOtherActionKeepsIt) {
    PlayerSettings settings = DefaultPlayerSettings();
    Menu menu = OpenedMenu();
    menu.row = ActionMenuRow(ActionJump);
    Apply(&menu, {MenuTake}, &settings);
    EXPECT_TRUE(menu.capturing);
    // While waiting, the commands do nothing, a pad button is not a key, and
    // Escape or a key without a name is no binding.
    Apply(&menu, {MenuDown, MenuTake}, &settings);
    CaptureBinding(&menu, true, PadX, &settings);
    CaptureBinding(&menu, false, KeyEscape, &settings);
    CaptureBinding(&menu, false, 300 | ScancodeKeyBit, &settings);
    EXPECT_TRUE(menu.capturing);
    EXPECT_EQ(menu.row, ActionMenuRow(ActionJump));
    CaptureBinding(&menu, false, KeyLeft, &settings);
    EXPECT_FALSE(menu.capturing);
    EXPECT_EQ(settings.keys[ActionJump].count, 1);
    EXPECT_EQ(settings.keys[ActionJump].codes[0], KeyLeft);
    ASSERT_EQ(settings.keys[ActionLeft].count, 1) << "left keeps only its keypad key";
    EXPECT_EQ(settings.keys[ActionLeft].codes[0], KeyKeypad4);

    // The pad's column, and back from waiting without a change.
    Apply(&menu, {MenuRight, MenuTake}, &settings);
    EXPECT_TRUE(menu.capturing);
    EXPECT_EQ(Apply(&menu, {MenuBack}, &settings), MenuStays);
    EXPECT_FALSE(menu.capturing);
    EXPECT_EQ(settings.pad[ActionJump].codes[0], PadA);
    Apply(&menu, {MenuTake}, &settings);
    CaptureBinding(&menu, true, PadY, &settings);
    EXPECT_EQ(settings.pad[ActionJump].codes[0], PadY);
    EXPECT_EQ(settings.pad[ActionAuto].count, 0) << "auto lost Y";

    // Everything back as it was.
    menu.row = CommandMenuRow(CommandDefaultKeys);
    Apply(&menu, {MenuTake}, &settings);
    const PlayerSettings defaults = DefaultPlayerSettings();
    for (int action = 0; action < ActionCount; ++action) {
        EXPECT_FALSE(BindingsDiffer(settings.keys[action], defaults.keys[action])) << action;
        EXPECT_FALSE(BindingsDiffer(settings.pad[action], defaults.pad[action])) << action;
    }
}

// Pause and jump keep a key whatever the player binds: the one left without
// takes the keys the rebound action had.
TEST(PauseMenu, PauseAndJumpAreNeverLeftWithoutAKey) {
    const struct Case {
        const char* name;
        PlayerAction action;
        int32_t key;
        PlayerAction loser;
        int32_t loserGets;
    } cases[] = {
        {"jump takes pause's P", ActionJump, 'p', ActionPause, 'z'},
        {"pause takes jump's Z", ActionPause, 'z', ActionJump, 'p'},
        {"slow takes pause's P", ActionSlow, 'p', ActionPause, 'x'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerSettings settings = DefaultPlayerSettings();
        Menu menu = OpenedMenu();
        menu.row = ActionMenuRow(c.action);
        Apply(&menu, {MenuTake}, &settings);
        CaptureBinding(&menu, false, c.key, &settings);
        ASSERT_EQ(settings.keys[c.action].count, 1);
        EXPECT_EQ(settings.keys[c.action].codes[0], c.key);
        ASSERT_EQ(settings.keys[c.loser].count, 1);
        EXPECT_EQ(settings.keys[c.loser].codes[0], c.loserGets);
    }
    // An action with no key of its own gives none back: a free key is found.
    PlayerSettings settings = DefaultPlayerSettings();
    settings.keys[ActionAuto] = {0, {}};
    Menu menu = OpenedMenu();
    menu.row = ActionMenuRow(ActionAuto);
    Apply(&menu, {MenuTake}, &settings);
    CaptureBinding(&menu, false, 'p', &settings);
    ASSERT_EQ(settings.keys[ActionPause].count, 1);
    EXPECT_EQ(settings.keys[ActionPause].codes[0], 'a') << "the first letter nothing holds";
}

class FrontTest : public testing::Test {
protected:
    void SetUp() override {
        ResetFront(&front);
        SetCalmPictures(false);
        SetScreenLanguage(LanguageJapanese);
    }
    void TearDown() override {
        SetCalmPictures(false);
        SetScreenLanguage(LanguageJapanese);
    }
    void Keys(std::initializer_list<int32_t> codes) {
        for (int32_t code : codes) {
            FrontKeyDown(&front, code, false, false);
        }
    }
    FrontState front;
};

// Escape goes back everywhere: out of a rebinding, out of the menu, out of
// the records; quitting is the menu's last row.
TEST_F(FrontTest, EscapeGoesBackAndQuittingIsARow) {
    Keys({'p'});
    EXPECT_TRUE(front.paused);
    EXPECT_TRUE(FrontStandingStill(front));
    EXPECT_TRUE(FrontTakeRequests(&front).pauseChanged);
    // Down to jump's row, take, Escape: still paused, nothing bound.
    for (int i = 0; i < ActionMenuRow(ActionJump); ++i) {
        Keys({KeyDown});
    }
    Keys({KeyReturn, KeyEscape});
    EXPECT_TRUE(front.paused);
    EXPECT_FALSE(front.menu.capturing);
    EXPECT_EQ(front.settings.keys[ActionJump].codes[0], 'z');
    Keys({KeyEscape});
    EXPECT_FALSE(front.paused);
    FrontRequests asked = FrontTakeRequests(&front);
    EXPECT_FALSE(asked.quit);
    EXPECT_TRUE(asked.pauseChanged);
    EXPECT_FALSE(FrontKeyDown(&front, KeyEscape, false, false)) << "in play Escape is the game's";

    // The records from the menu close on any key, back to the menu.
    Keys({'p'});
    for (int i = 0; i < CommandMenuRow(CommandRecords); ++i) {
        Keys({KeyDown});
    }
    Keys({KeyReturn});
    EXPECT_TRUE(front.recordsOpen);
    Keys({'x'});
    EXPECT_FALSE(front.recordsOpen);
    EXPECT_TRUE(front.paused);
    Keys({KeyEscape, 'p', KeyUp, KeyReturn});
    EXPECT_EQ(front.menu.row, CommandMenuRow(CommandQuit));
    EXPECT_TRUE(FrontTakeRequests(&front).quit);

    // R opens the records in play; R or Escape closes them.
    ResetFront(&front);
    Keys({'r'});
    EXPECT_TRUE(front.recordsOpen);
    EXPECT_TRUE(FrontStandingStill(front));
    Keys({KeyEscape});
    EXPECT_FALSE(front.recordsOpen);
    Keys({'r', 'r'});
    EXPECT_FALSE(front.recordsOpen);
}

TEST_F(FrontTest, TheWindowsKeysAndWhatTheyAskOfThePlatform) {
    front.storesSettings = true;
    Keys({KeyF11});
    FrontRequests asked = FrontTakeRequests(&front);
    EXPECT_TRUE(asked.fullscreenChanged);
    EXPECT_TRUE(asked.fullscreen);
    EXPECT_TRUE(asked.storeSettings);
    EXPECT_NE(front.storedText.find("fullscreen = on\n"), std::string::npos);
    FrontKeyDown(&front, KeyReturn, false, true);  // Alt+Enter
    EXPECT_FALSE(FrontTakeRequests(&front).fullscreen);

    Keys({'m'});
    asked = FrontTakeRequests(&front);
    EXPECT_TRUE(asked.muteToggled);
    EXPECT_TRUE(front.muted);
    EXPECT_FALSE(asked.storeSettings) << "mute is not a setting";

    Keys({'c'});
    EXPECT_TRUE(CalmPictures());
    EXPECT_TRUE(FrontTakeRequests(&front).storeSettings);
    // C given to an action is that action's.
    PlayerSettings settings = FrontSettings(&front);
    settings.keys[ActionSlow] = {1, {'c'}};
    ChangeFrontSettings(&front, settings);
    Keys({'c'});
    EXPECT_TRUE(CalmPictures());

    Keys({'s'});
    asked = FrontTakeRequests(&front);
    EXPECT_TRUE(asked.saveReplayKey);
    EXPECT_FALSE(asked.saveReplay);
    Keys({'f'});
    EXPECT_FALSE(front.fastForward) << "F is for a replay only";
    EnableFastForward(&front);
    Keys({'f'});
    EXPECT_TRUE(front.fastForward);
    // Repeats of a held key do nothing.
    FrontKeyDown(&front, 'm', true, false);
    EXPECT_TRUE(front.muted);
}

TEST_F(FrontTest, ThePadAndTheStickMoveThroughTheMenu) {
    EXPECT_TRUE(FrontPadButton(&front, PadStart));
    EXPECT_TRUE(front.paused);
    FrontStick(&front, 1, 32000);
    FrontStick(&front, 1, 31000);  // still down: one step
    FrontStick(&front, 1, 0);
    FrontStick(&front, 1, 32000);
    EXPECT_EQ(front.menu.row, 2);
    FrontStick(&front, 0, -32000);  // left: effects down a step
    EXPECT_EQ(front.settings.effectsVolume, 90);
    FrontPadButton(&front, PadDpadUp);
    FrontPadButton(&front, PadA);  // music has no take
    EXPECT_EQ(front.settings.musicVolume, 100);
    EXPECT_TRUE(FrontPadButton(&front, PadB));
    EXPECT_FALSE(front.paused);
    EXPECT_FALSE(FrontPadButton(&front, PadX)) << "in play the buttons are the game's";
}

TEST_F(FrontTest, AClickChoosesARowAndASecondTakesIt) {
    FrontTogglePause(&front);
    const int musicRow = SettingMenuRow("music_volume");
    const int calmRow = SettingMenuRow("calm");
    FrontPointer(&front, layout::LabelX, MenuRowY(calmRow) + 5);
    EXPECT_EQ(front.menu.row, calmRow);
    EXPECT_FALSE(front.settings.calm);
    FrontPointer(&front, layout::LabelX, MenuRowY(calmRow) + 5);
    EXPECT_TRUE(front.settings.calm);
    FrontPointer(&front, layout::ValueX + 2, MenuRowY(musicRow) + 5);
    EXPECT_EQ(front.settings.musicVolume, 90);
    const int jumpRow = ActionMenuRow(ActionJump);
    FrontPointer(&front, layout::PadColumnX + 10, MenuRowY(jumpRow) + 5);
    FrontPointer(&front, layout::PadColumnX + 10, MenuRowY(jumpRow) + 5);
    EXPECT_TRUE(front.menu.capturing);
    EXPECT_EQ(front.menu.column, ColumnPad);
    FrontPadButton(&front, PadX);
    EXPECT_EQ(front.settings.pad[ActionJump].codes[0], PadX);
    FrontPointer(&front, 10, 10);  // outside the menu
    EXPECT_FALSE(front.paused);
}

// The overlay of a fixed run of key presses, against where the layout puts
// its parts: the dimming, the panel, the chosen row's box.
TEST_F(FrontTest, TheOverlayShowsTheChosenRowOverTheDimmedPicture) {
    static Framebuffer picture;
    EXPECT_FALSE(FrontOverlayShown(front));
    Keys({'p', KeyDown, KeyDown});
    ASSERT_TRUE(FrontOverlayShown(front));
    DrawFrontOverlay(front, &picture);
    const auto at = [](int x, int y) { return picture.pixels[y * ScreenWidth + x]; };
    using namespace layout;
    EXPECT_EQ(at(5, 5), DimAlpha << 24) << "black at half alpha";
    EXPECT_EQ(at(799, 599), DimAlpha << 24);
    EXPECT_EQ(at(PanelX, PanelY), BorderColor);
    EXPECT_EQ(at(PanelX + PanelWidth - 1, PanelY + PanelHeight - 1), BorderColor);
    EXPECT_EQ(at(PanelX + PanelWidth, PanelY), DimAlpha << 24);
    // Row 2, the effects volume: its box spans the panel inside the inset,
    // one row high; rows 1 and 3 are the panel's colour at the same place.
    const int top = FirstRowY + 2 * RowHeight;
    const int right = PanelX + PanelWidth - ChosenInset;
    EXPECT_EQ(at(PanelX + ChosenInset, top), ChosenRowColor);
    EXPECT_EQ(at(right - 1, top + RowHeight - 1), ChosenRowColor);
    EXPECT_EQ(at(right, top), PanelColor);
    EXPECT_EQ(at(PanelX + ChosenInset - 1, top), PanelColor);
    EXPECT_EQ(at(right - 1, top - 1), PanelColor);
    EXPECT_EQ(at(right - 1, top + RowHeight), PanelColor);
    // Its value is drawn in the value's colour inside the box.
    int valuePixels = 0;
    for (int y = top; y < top + RowHeight; ++y) {
        for (int x = ValueX; x < right; ++x) {
            valuePixels += at(x, y) == ValueColor ? 1 : 0;
        }
    }
    EXPECT_GT(valuePixels, 20);

    // Back: nothing more to lay over the picture.
    const uint64_t before = front.revision;
    Keys({KeyEscape});
    EXPECT_GT(front.revision, before);
    EXPECT_FALSE(FrontOverlayShown(front));
}

TEST_F(FrontTest, NoticesAndMarksShowForAMomentAndThenGo) {
    FrontTick(&front, 10000);
    ShowFrontNotice(&front, "Replay saved");
    Keys({'m'});
    EXPECT_TRUE(FrontOverlayShown(front));
    static Framebuffer picture;
    DrawFrontOverlay(front, &picture);
    EXPECT_EQ(picture.pixels[(layout::NoticeY + 1) * ScreenWidth + 700], layout::RecordsColor);
    EXPECT_EQ(picture.pixels[5 * ScreenWidth + 5], 0u) << "play is not dimmed";
    EXPECT_EQ(picture.pixels[layout::MuteMarkY * ScreenWidth + layout::MuteMarkX],
              layout::BorderColor);
    uint64_t before = front.revision;
    FrontTick(&front, 10000 + MarkMilliseconds);
    EXPECT_GT(front.revision, before) << "the mark's end is a change to show";
    before = front.revision;
    FrontTick(&front, 10000 + NoticeMilliseconds - 1);
    EXPECT_EQ(front.revision, before);
    EXPECT_TRUE(FrontOverlayShown(front));
    FrontTick(&front, 10000 + NoticeMilliseconds);
    EXPECT_GT(front.revision, before);
    EXPECT_FALSE(FrontOverlayShown(front));
    // Muted and paused, the mark stays.
    Keys({'p'});
    FrontTick(&front, 100000);
    DrawFrontOverlay(front, &picture);
    EXPECT_EQ(picture.pixels[layout::MuteMarkY * ScreenWidth + layout::MuteMarkX],
              layout::BorderColor);
}

}  // namespace
