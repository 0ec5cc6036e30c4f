// The settings' table: the text it reads and writes, every row through the
// text and through the pause menu, and the names the page used to store.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "front/front.h"
#include "front/key_names.h"
#include "front/menu.h"
#include "front/settings.h"
#include "front/settings_merge.h"

namespace {

const PlayerSettings Defaults = DefaultPlayerSettings();
constexpr int32_t KeyRightShift = 229 | ScancodeKeyBit;
constexpr int32_t KeyKeypadComma = 133 | ScancodeKeyBit;

// Compared here rather than with the code under test.
bool SameBindings(const Bindings& a, const Bindings& b) {
    return a.count == b.count &&
           std::memcmp(a.codes, b.codes, sizeof(int32_t) * static_cast<size_t>(a.count)) == 0;
}

bool SameSettings(const PlayerSettings& a, const PlayerSettings& b) {
    if (a.musicVolume != b.musicVolume || a.effectsVolume != b.effectsVolume || a.calm != b.calm ||
        a.language != b.language || a.fullscreen != b.fullscreen || a.scale != b.scale ||
        a.audioBuffer != b.audioBuffer || a.confirmQuit != b.confirmQuit ||
        std::strcmp(a.board, b.board) != 0 || std::strcmp(a.name, b.name) != 0) {
        return false;
    }
    for (int action = 0; action < ActionCount; ++action) {
        if (!SameBindings(a.keys[action], b.keys[action]) ||
            !SameBindings(a.pad[action], b.pad[action])) {
            return false;
        }
    }
    return true;
}

TEST(Settings, TheDefaultsAreTheGameAsItAlwaysWas) {
    PlayerSettings always = {100,   100, false, LanguageJapanese, false, 1, 512, {}, {},
                             false, {},  {}};
    always.keys[ActionLeft] = {2, {KeyLeft, KeyKeypad4}};
    always.keys[ActionRight] = {2, {KeyRight, KeyKeypad6}};
    always.keys[ActionDown] = {2, {KeyDown, KeyKeypad2}};
    always.keys[ActionUp] = {2, {KeyUp, KeyKeypad8}};
    always.keys[ActionJump] = {1, {'z'}};
    always.keys[ActionSlow] = {1, {'x'}};
    always.keys[ActionAuto] = {1, {'a'}};
    always.keys[ActionPause] = {1, {'p'}};
    always.keys[ActionMute] = {1, {'m'}};
    always.pad[ActionJump] = {1, {PadA}};
    always.pad[ActionSlow] = {1, {PadB}};
    always.pad[ActionAuto] = {1, {PadY}};
    always.pad[ActionPause] = {1, {PadStart}};
    EXPECT_TRUE(SameSettings(Defaults, always));
}

TEST(Settings, WhatIsWrittenReadsBackTheSame) {
    PlayerSettings chosen = Defaults;
    chosen.musicVolume = 35;
    chosen.effectsVolume = 0;
    chosen.calm = true;
    chosen.language = LanguageEnglish;
    chosen.fullscreen = true;
    chosen.scale = 3;
    chosen.keys[ActionJump] = {1, {'j'}};
    // Names with the list's own comma and a space in them.
    chosen.keys[ActionSlow] = {3, {',', KeyKeypadComma, ' '}};
    chosen.keys[ActionMute] = {0, {}};
    chosen.keys[ActionAuto] = {4, {'a', '#', '=', KeyRightShift}};
    chosen.keys[ActionPause] = {1, {0xFC}};  // a German layout's key
    chosen.pad[ActionJump] = {1, {PadX}};
    chosen.pad[ActionLeft] = {1, {PadDpadLeft}};
    chosen.pad[ActionPause] = {0, {}};
    for (const PlayerSettings& settings : {Defaults, chosen}) {
        const SettingsReading reading = ReadSettingsText(SettingsText(settings), Defaults);
        EXPECT_EQ(reading.badLines, 0) << SettingsText(settings);
        EXPECT_TRUE(SameSettings(reading.settings, settings)) << SettingsText(settings);
    }
    // The names as SDL writes them.
    const std::string text = SettingsText(chosen);
    for (const char* line :
         {"music_volume = 35\n", "effects_volume = 0\n", "calm = on\n", "language = en\n",
          "fullscreen = on\n", "scale = 3\n", "key.jump = J\n", "key.mute =\n", "pad.jump = x\n",
          "key.left = Left, Keypad 4\n", "key.slow = ,, Keypad ,, Space\n",
          "key.auto = A, #, =, Right Shift\n", "key.pause = \xC3\xBC\n", "pad.pause =\n",
          "pad.left = dpleft\n", "key.down = Down, Keypad 2\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "not in\n" << text;
    }
}

TEST(Settings, TheTextAsAPlayerOrTheOldPageWroteIt) {
    const SettingsReading reading = ReadSettingsText(
        "\xEF\xBB\xBF# mine\r\n"
        "  key.jump=j  \r\n"
        "\n"
        "\t# jump on the pad's X\n"
        "pad.jump = X\n"
        "music_volume = 7\n"
        "music_volume = 8\n"
        // What the page kept: the browser's key codes, standard-mapping buttons.
        "key.left = ArrowLeft, Numpad4\n"
        "key.slow = KeyQ, Digit1\n"
        "key.mute = Semicolon\n"
        "pad.pause = 9\n"
        "pad.auto = 4, 12\n"
        "calm = on",
        Defaults);
    EXPECT_EQ(reading.badLines, 0);
    const PlayerSettings& read = reading.settings;
    EXPECT_TRUE(SameBindings(read.keys[ActionJump], {1, {'j'}}));
    EXPECT_TRUE(SameBindings(read.pad[ActionJump], {1, {PadX}}));
    EXPECT_EQ(read.musicVolume, 8) << "the last line of a name wins";
    EXPECT_TRUE(SameBindings(read.keys[ActionLeft], {2, {KeyLeft, KeyKeypad4}}));
    EXPECT_TRUE(SameBindings(read.keys[ActionSlow], {2, {'q', '1'}}));
    EXPECT_TRUE(SameBindings(read.keys[ActionMute], {1, {';'}}));
    EXPECT_TRUE(SameBindings(read.pad[ActionPause], {1, {PadStart}}));
    EXPECT_TRUE(SameBindings(read.pad[ActionAuto], {2, {PadLeftShoulder, PadDpadUp}}));
    EXPECT_TRUE(read.calm);
    EXPECT_EQ(read.effectsVolume, 100);
}

// Each line alone after a good one: it cannot be read, and the setting it
// names keeps its default.
TEST(Settings, ALineThatCannotBeReadLeavesTheDefault) {
    const char* const lines[] = {
        "music_volume = 101",
        "music_volume = -1",
        "music_volume = 50%",
        "music_volume = 0050",
        "music_volume =",
        "music_volume 50",
        "= 50",
        "volume = 50",
        "Music_Volume = 50",
        "effects_volume = 5 # quiet",
        "calm = yes",
        "language = fr",
        "fullscreen = 1",
        "scale = 0",
        "scale = 9",
        "key.jump = NoSuchKey",
        "key.jump = J,K",
        "key.jump = J, K, L, N, O",
        "key.jump = J, ",
        "key.jump = Escape",
        "key.jump = Keyz",
        "key.fly = J",
        "key. = J",
        "pad.jump = z",
        "pad.jump = 6",  // a trigger: the desktop has no such button
        "pad.jump = 17",
        "pad.jump = a, b, x, y, start",
        "key.jump = J\x01",
        "name = abcdefghijklmnopqrstuvwxy",  // 25 characters
        "name = \xc3(",                      // no UTF-8
        "name = a\xc2\x85"
        "b",  // a C1 control character
        "board = http://a b",
        "\xff\xfe\x00garbage",
    };
    for (const char* line : lines) {
        const std::string text = std::string("scale = 2\n") + line + "\n";
        const SettingsReading reading = ReadSettingsText(text, Defaults);
        PlayerSettings expected = Defaults;
        expected.scale = 2;
        EXPECT_EQ(reading.badLines, 1) << line;
        EXPECT_EQ(reading.firstBadLines[0], 2) << line;
        EXPECT_TRUE(SameSettings(reading.settings, expected)) << line;
    }
}

// Every row of the table: changed through the menu's commands where the
// menu has it (else set as the text would), written, read back, equal; and
// a row of the table with a label is a row of the menu.
TEST(Settings, EveryRowGoesThroughTheMenuAndTheTextAndBack) {
    for (int i = 0; i < SettingRowCount; ++i) {
        const SettingRow& row = SettingRows[i];
        SCOPED_TRACE(row.name);
        PlayerSettings settings = Defaults;
        Menu menu = OpenedMenu();
        const bool binding = row.kind == SettingKeys || row.kind == SettingPad;
        if (binding) {
            menu.row = ActionMenuRow(row.action);
            ASSERT_GE(menu.row, 0);
            ApplyMenuCommand(&menu, row.kind == SettingPad ? MenuRight : MenuLeft, &settings);
            ApplyMenuCommand(&menu, MenuTake, &settings);
            ASSERT_TRUE(menu.capturing);
            // A code no default uses.
            CaptureBinding(&menu, row.kind == SettingPad,
                           row.kind == SettingPad ? static_cast<int32_t>(PadGuide) : 'k',
                           &settings);
            EXPECT_FALSE(menu.capturing);
        } else if (row.label != nullptr) {
            menu.row = SettingMenuRow(row.name);
            ASSERT_GE(menu.row, 0);
            // Numbers start at their top or bottom: step away from the end.
            const bool atTop = row.kind == SettingNumber && settings.*row.number == row.high;
            ApplyMenuCommand(&menu, atTop ? MenuLeft : MenuRight, &settings);
        } else {
            EXPECT_EQ(SettingMenuRow(row.name), -1);
            const std::string other =
                row.kind == SettingSwitch ? row.values[1] : std::to_string(row.high);
            ASSERT_TRUE(ReadSettingValue(row, other, &settings));
        }
        ASSERT_TRUE(SettingDiffers(row, settings, Defaults)) << "the change changed nothing";
        for (int j = 0; j < SettingRowCount; ++j) {
            EXPECT_EQ(SettingDiffers(SettingRows[j], settings, Defaults), i == j)
                << SettingRows[j].name << " changed too";
        }
        const SettingsReading reading = ReadSettingsText(SettingsText(settings), Defaults);
        EXPECT_EQ(reading.badLines, 0);
        EXPECT_TRUE(SameSettings(reading.settings, settings)) << SettingsText(settings);
        // Kept as a change of its own, and only that.
        PlayerSettings kept = Defaults;
        KeepChanges(Defaults, settings, &kept);
        EXPECT_TRUE(SameSettings(kept, settings));
        EXPECT_TRUE(SettingsDiffer(settings, Defaults));
    }
}

TEST(Settings, TheHelpNamesEveryRowOfTheText) {
    const std::string help = SettingsHelp();
    for (int i = 0; i < SettingRowCount; ++i) {
        const std::string name = SettingRows[i].name;
        const bool binding = name.rfind("key.", 0) == 0 || name.rfind("pad.", 0) == 0;
        EXPECT_NE(help.find(binding ? name.substr(0, 4) + "ACTION" : name), std::string::npos)
            << name;
    }
    for (const char* action : ActionNames) {
        EXPECT_NE(help.find(std::string(" ") + action), std::string::npos) << action;
    }
}

// A text that leaves pause or jump without a key of its own still lets the
// keyboard reach the menu.
TEST(Settings, PauseAndJumpKeepAKeyWhenTheTextIsRead) {
    const struct Case {
        const char* text;
        int32_t pause;
        int32_t jump;
    } cases[] = {
        {"key.pause =\n", 'p', 'z'},
        // P is jump's, and auto gave up A, the first letter free.
        {"key.jump = P\nkey.pause =\nkey.auto = X\nkey.slow =\n", 'a', 'p'},
        // A key pause shares is no use to it: jump answers it.
        {"key.jump = P\nkey.pause = P\n", 'b', 'p'},
        {"key.jump =\nkey.pause =\nkey.left = Z\nkey.right = P\n", 'b', 'd'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PlayerSettings read = ReadSettingsText(c.text, Defaults).settings;
        ASSERT_GE(read.keys[ActionPause].count, 1);
        EXPECT_EQ(read.keys[ActionPause].codes[0], c.pause);
        ASSERT_GE(read.keys[ActionJump].count, 1);
        EXPECT_EQ(read.keys[ActionJump].codes[0], c.jump);
    }
}

// What another copy of the game wrote stays; only this copy's changes go
// over it.
TEST(Settings, AMergeKeepsWhatTheOtherCopyChanged) {
    PlayerSettings mine = Defaults;
    mine.scale = 3;
    BindAlone(mine.keys, ActionPause, 'x');  // slow loses X here
    PlayerSettings other = Defaults;
    other.calm = true;
    other.musicVolume = 30;
    BindAlone(other.keys, ActionJump, 'x');  // and X goes to jump there
    const PlayerSettings merged = MergeSettings(Defaults, mine, other);
    EXPECT_TRUE(merged.calm);
    EXPECT_EQ(merged.musicVolume, 30);
    EXPECT_EQ(merged.scale, 3);
    ASSERT_EQ(merged.keys[ActionPause].count, 1);
    EXPECT_EQ(merged.keys[ActionPause].codes[0], 'x');
    EXPECT_EQ(merged.keys[ActionSlow].count, 0);
    // X is pause's now; jump, left with none, has its Z again.
    ASSERT_EQ(merged.keys[ActionJump].count, 1);
    EXPECT_EQ(merged.keys[ActionJump].codes[0], 'z');
    // Nothing changed here: the file stays as the other copy wrote it.
    EXPECT_TRUE(SameSettings(MergeSettings(Defaults, Defaults, other), other));
}

TEST(KeyNames, PageCodesAndPadIndicesMapOntoTheDesktopsKeys) {
    EXPECT_EQ(KeyFromPageCode("KeyZ"), 'z');
    EXPECT_EQ(KeyFromPageCode("Digit0"), '0');
    EXPECT_EQ(KeyFromPageCode("ArrowUp"), KeyUp);
    EXPECT_EQ(KeyFromPageCode("Numpad8"), KeyKeypad8);
    EXPECT_EQ(KeyFromPageCode("Escape"), KeyEscape);
    EXPECT_EQ(KeyFromPageCode("Enter"), KeyReturn);
    EXPECT_EQ(KeyFromPageCode("F11"), KeyF11);
    EXPECT_EQ(KeyFromPageCode("Key"), KeyUnknown);
    EXPECT_EQ(KeyFromPageCode("Keyz"), KeyUnknown);
    EXPECT_EQ(PadButtonFromStandardIndex(0), PadA);
    EXPECT_EQ(PadButtonFromStandardIndex(9), PadStart);
    EXPECT_EQ(PadButtonFromStandardIndex(15), PadDpadRight);
    EXPECT_EQ(PadButtonFromStandardIndex(16), PadGuide);
    EXPECT_EQ(PadButtonFromStandardIndex(7), PadInvalid);
    EXPECT_EQ(PadButtonFromStandardIndex(17), PadInvalid);
}

}  // namespace

// The board and the name are empty unless set; a name of 24 characters in
// UTF-8 (more bytes than that) reads.
TEST(Settings, TheBoardAndTheNameAreTextsOfTheirOwn) {
    EXPECT_STREQ(Defaults.board, "");
    EXPECT_STREQ(Defaults.name, "");
    const std::string name = "\xe7\x81\xab\xe7\x81\xab" + std::string(22, 'x');
    const SettingsReading reading =
        ReadSettingsText("board = http://127.0.0.1:8080/top\nname = " + name + "\n", Defaults);
    EXPECT_EQ(reading.badLines, 0);
    EXPECT_STREQ(reading.settings.board, "http://127.0.0.1:8080/top");
    EXPECT_EQ(std::string(reading.settings.name), name);
    // Set back to empty.
    const SettingsReading cleared = ReadSettingsText("board =\n", reading.settings);
    EXPECT_EQ(cleared.badLines, 0);
    EXPECT_STREQ(cleared.settings.board, "");
}
