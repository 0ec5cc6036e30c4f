// The title's prompts: named by the bindings in force, by pad buttons after
// a pad, shown on the title alone and clear of the game's own texts.
#include <gtest/gtest.h>

#include <string>

#include "front/front.h"
#include "front/key_names.h"
#include "front/prompts.h"

namespace {

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class PromptsTest : public testing::Test {
protected:
    void SetUp() override { ResetFront(&front); }
    void TearDown() override {
        SetCalmPictures(false);
        SetScreenLanguage(LanguageJapanese);
    }
    FrontState front;
};

TEST_F(PromptsTest, TheyNameTheKeysAndButtonsBound) {
    const PlayerSettings defaults = DefaultPlayerSettings();
    const PromptLines keys = TitlePrompts(defaults, false);
    EXPECT_EQ(keys.first, "Z: start   P: menu   hold A: AUTO");
    EXPECT_TRUE(Has(keys.second, "R: records and replays")) << keys.second;
    EXPECT_TRUE(Has(keys.second, "S: save")) << keys.second;
    EXPECT_TRUE(Has(keys.second, "D: daily challenge")) << keys.second;
    const PromptLines pad = TitlePrompts(defaults, true);
    EXPECT_EQ(pad.first, "A: start   Start: menu   hold Y: AUTO");
    EXPECT_EQ(pad.second, keys.second) << "records and replays have keys only";

    // Jump on J, pause on nothing, R given to AUTO, D to walking slowly: J
    // starts, nothing opens the menu, R no longer shows the records nor D the
    // daily challenge.
    PlayerSettings changed = defaults;
    BindAlone(changed.keys, ActionJump, 'j');
    changed.keys[ActionPause].count = 0;
    BindAlone(changed.keys, ActionAuto, 'r');
    BindAlone(changed.keys, ActionSlow, 'd');
    const PromptLines rebound = TitlePrompts(changed, false);
    EXPECT_EQ(rebound.first, "J: start   hold R: AUTO");
    EXPECT_FALSE(Has(rebound.second, "R:")) << rebound.second;
    EXPECT_FALSE(Has(rebound.second, "D:")) << rebound.second;
    EXPECT_TRUE(Has(rebound.second, "S: save")) << rebound.second;
}

// The settings file's J reaches the picture: the overlay drawn with it
// differs from the default's, only inside the band between the game's name
// (above y 240) and its first line of text (y 350).
TEST_F(PromptsTest, TheTitleShowsThemFromTheSettingsInForce) {
    static Framebuffer withZ;
    static Framebuffer withJ;
    LoadFrontSettings(&front, nullptr);
    EXPECT_FALSE(FrontOverlayShown(front)) << "nothing before the loop reports the title";
    ReportFrontScreen(&front, true);
    ASSERT_TRUE(FrontOverlayShown(front));
    DrawFrontOverlay(front, &withZ);
    LoadFrontSettings(&front, "key.jump = J\n");
    EXPECT_TRUE(Has(TitlePrompts(front.settings, front.padLast).first, "J: start"));
    DrawFrontOverlay(front, &withJ);
    int differing = 0;
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            const uint32_t z = withZ.pixels[y * ScreenWidth + x];
            const bool inBand = y >= 240 && y < 350;
            if (!inBand) {
                ASSERT_EQ(z, 0u) << x << "," << y;
                ASSERT_EQ(withJ.pixels[y * ScreenWidth + x], 0u) << x << "," << y;
            }
            differing += z != withJ.pixels[y * ScreenWidth + x] ? 1 : 0;
        }
    }
    EXPECT_GT(differing, 10) << "Z and J draw differently";
}

TEST_F(PromptsTest, TheyFollowTheLastInputAndShowOnTheTitleAlone) {
    LoadFrontSettings(&front, nullptr);
    ReportFrontScreen(&front, true);
    uint64_t revision = front.revision;
    FrontPadButton(&front, PadX);
    EXPECT_TRUE(front.padLast);
    EXPECT_GT(front.revision, revision) << "the overlay is drawn again";
    FrontKeyDown(&front, 'q', false, false);
    EXPECT_FALSE(front.padLast);
    FrontStick(&front, 0, 100);
    EXPECT_FALSE(front.padLast) << "a stick inside its dead zone is no input";
    FrontStick(&front, 0, -32000);
    EXPECT_TRUE(front.padLast);

    FrontKeyDown(&front, 'p', false, false);
    EXPECT_FALSE(PromptsShown(front)) << "the menu covers the title";
    FrontKeyDown(&front, 'p', false, false);
    EXPECT_TRUE(PromptsShown(front));
    revision = front.revision;
    ReportFrontScreen(&front, false);
    EXPECT_GT(front.revision, revision);
    EXPECT_FALSE(FrontOverlayShown(front)) << "nothing over play";
    ReportFrontScreen(&front, true);
    EnableFastForward(&front);
    EXPECT_FALSE(PromptsShown(front)) << "a replay's title takes no keys";
}

}  // namespace
