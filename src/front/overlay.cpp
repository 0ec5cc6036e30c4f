// The overlay picture: the paused picture's dimming, the pause menu, the
// records view, the notice and the marks, in the 16-pixel default font, in
// the screen texts' language.
#include <cstdio>
#include <string>

#include "front/first_start.h"
#include "front/front.h"
#include "front/key_names.h"
#include "front/layout.h"
#include "front/overlay_parts.h"
#include "front/overlay_text.h"
#include "front/prompts.h"
#include "front/records_choice.h"
#include "front/replay_mark.h"
#include "front/texts.h"
#include "platform/text/text_render.h"

using namespace layout;

namespace {

// The end is exclusive: with `until` at 500, a `now` of 499 still counts and 500 no longer does.
bool Before(int64_t now, int64_t until) {
    return now < until;
}

// Both parts are needed: an empty notice draws no band even while its time still runs.
bool NoticeShown(const FrontState& front) {
    return !front.notice.empty() && Before(front.now, front.noticeUntil);
}

enum MuteMark { MarkNone, MarkMuted, MarkSoundOn };

// It shows for a moment after M, and while paused and muted.
MuteMark MuteMarkShown(const FrontState& front) {
    const bool recently = Before(front.now, front.muteMarkUntil);
    // Paused and muted keeps the mark for the whole pause, whatever the deadline says; muted in a
    // running game, it goes when the deadline passes.
    if (front.muted && (front.paused || recently)) {
        return MarkMuted;
    }
    // A muted game gets here only when `recently` is false, so MarkSoundOn is never returned while
    // the sound is off.
    return recently ? MarkSoundOn : MarkNone;
}

// FillRect takes two corners, this takes a size. The framed boxes rely on it: a second box moved
// in by 2 and made 4 smaller leaves an edge of 2 pixels on every side.
void Box(Framebuffer* picture, int x, int y, int width, int height, uint32_t color) {
    FillRect(*picture, x, y, x + width, y + height, color);
}

// Texts lie on opaque boxes, in the screen texts' language.
void Text(Framebuffer* picture, int x, int y, const std::string& text, uint32_t color) {
    // Callers pass English words as well as texts that Shown has already looked up, so a text can
    // go through Translated twice; the second pass has to leave it as it is.
    OverlayText(picture, x, y, Translated(text, CurrentScreenLanguage()), color);
}

const char* Shown(FrontTextId id) {
    return FrontText(id, CurrentScreenLanguage());
}

std::string KeyLabel(int32_t code) {
    char name[KeyNameBytes];
    // A code without a name still needs something to show in its cell, hence the question mark
    // instead of an empty text.
    if (!KeyName(code, name)) {
        return "?";
    }
    // Only printable ASCII has glyphs everywhere.
    for (const char* c = name; *c != '\0'; ++c) {
        // Where char is signed, the bytes of a UTF-8 letter are negative and would pass this test
        // without the cast.
        if (static_cast<unsigned char>(*c) >= 0x7F) {
            char code_text[KeyNameBytes];
            // The mask keeps the low 20 bits: 0x400000E1, a code with SDL's scancode bit set,
            // reads "key 225". At most seven digits can follow, which keeps the label short.
            std::snprintf(code_text, sizeof code_text, "key %d", code & 0xFFFFF);
            return Translated(code_text, CurrentScreenLanguage());
        }
    }
    return name;
}

// The bindings as a short text: the first name and how many more, when the
// whole list is wider than the cell.
std::string BindingsText(const Bindings& bindings, bool pad, bool stick) {
    const ScreenLanguage language = CurrentScreenLanguage();
    const std::string stickName = Translated("stick", language);
    // The stick stands first and counts as one more binding, though it is not in `bindings`.
    std::string text = stick ? stickName : "";
    std::string first;
    for (int i = 0; i < bindings.count; ++i) {
        const std::string name =
            pad ? ShownPadButton(bindings.codes[i], language) : KeyLabel(bindings.codes[i]);
        text += text.empty() ? name : ", " + name;
        // After the first round `text` is just the first name, but only without a stick; with one
        // it is already "stick, " and a name. That is why the short form below takes stickName in
        // that case.
        first = first.empty() ? text : first;
    }
    // Only an action with no binding and no stick comes here.
    if (text.empty()) {
        return "-";
    }
    // Cell starts its box 4 pixels left of the text, so taking 8 from CellWidth leaves 4 free on
    // both sides.
    if (MeasureText(DefaultFontHandle, text.c_str()) > CellWidth - 8) {
        // One name is written out and the rest are counted: three keys give "+2", and the stick
        // with two buttons gives 2 + 1 - 1, also "+2".
        const int more = bindings.count + (stick ? 1 : 0) - 1;
        return (stick ? stickName : first) + " +" + std::to_string(more);
    }
    return text;
}

// Draws one binding cell of the menu. `text` must already be in the screen's language, and it is
// not shown at all while the cell waits for a new key or button; `pad` only selects which of the
// two waiting texts appears.
void Cell(Framebuffer* picture, int x, int y, bool chosen, bool waiting, bool pad,
          const std::string& text) {
    if (chosen) {
        Box(picture, x - 4, y, CellWidth, RowHeight, ChosenCellColor);
    }
    if (waiting) {
        Text(picture, x, y + 3, Shown(pad ? TextPressButton : TextPressKey), WaitingColor);
    } else {
        // Names, already in the screen's language: "Start" is a pad's button.
        OverlayText(picture, x, y + 3, text, ValueColor);
    }
}

// The labels are English and are translated by Text when the row is drawn. There is no default
// case, so a compiler that checks enum switches can point at a command added without a label.
const char* CommandLabel(MenuCommandRow command) {
    switch (command) {
        case CommandResume:
            return "Resume";
        case CommandSaveReplay:
            return "Save the last game's replay (S)";
        case CommandRecords:
            return "Your records (R)";
        case CommandDaily:
            return "Today's daily challenge (D)";
        case CommandDefaultKeys:
            return "Default keys and buttons";
        case CommandQuit:
            return "Quit the game";
    }
    return "";
}

// The row holds pointers to members of PlayerSettings, and `kind` says which of them may be read:
// `number`, `flag` or `choice`. A number of 80 reads "<  80 %  >".
std::string SettingShown(const SettingRow& row, const PlayerSettings& settings) {
    switch (row.kind) {
        case SettingNumber:
            return "<  " + std::to_string(settings.*row.number) + " %  >";
        case SettingSwitch:
            return row.shown[settings.*row.flag ? 1 : 0];
        case SettingChoice:
            // English picks the second text; any other language picks the first.
            return row.shown[settings.*row.choice == LanguageEnglish ? 1 : 0];
        default:
            return "";
    }
}

// Draws the panel, then one line for each of PauseMenuRows, then the column titles and the hints
// at the foot. It only reads the state; the chosen row and column and the capturing flag decide
// the colours.
void DrawMenu(const FrontState& front, Framebuffer* picture) {
    const PlayerSettings& settings = front.settings;
    const Menu& menu = front.menu;
    Box(picture, PanelX, PanelY, PanelWidth, PanelHeight, BorderColor);
    Box(picture, PanelX + 2, PanelY + 2, PanelWidth - 4, PanelHeight - 4, PanelColor);
    Text(picture, LabelX, 40, Shown(TextPaused), TextColor);
    const MenuRows& rows = PauseMenuRows();
    for (int row = 0; row < rows.count; ++row) {
        const MenuRowEntry& entry = rows.rows[row];
        const int y = MenuRowY(row);
        const bool chosen = menu.row == row;
        // The row's bar comes before its cells, so that the colour of a chosen cell lies on top of
        // it.
        if (chosen) {
            Box(picture, PanelX + ChosenInset, y, PanelWidth - 2 * ChosenInset, RowHeight,
                ChosenRowColor);
        }
        if (entry.kind == RowOfAction) {
            const PlayerAction action = entry.action;
            Text(picture, LabelX, y + 3, ActionLabels[action], TextColor);
            // The stick is listed for the actions up to ActionUp, so this depends on the order of
            // PlayerAction: an action put in before ActionUp would show the stick too.
            const bool walks = action <= ActionUp;
            // Only the chosen column of the chosen row can be waiting, so at most one cell asks
            // for a key or a button.
            Cell(picture, KeysColumnX, y, chosen && menu.column == ColumnKeys,
                 chosen && menu.capturing && menu.column == ColumnKeys, false,
                 BindingsText(settings.keys[action], false, false));
            Cell(picture, PadColumnX, y, chosen && menu.column == ColumnPad,
                 chosen && menu.capturing && menu.column == ColumnPad, true,
                 BindingsText(settings.pad[action], true, walks));
        } else if (entry.kind == RowOfSetting) {
            const SettingRow& setting = SettingRows[entry.setting];
            Text(picture, LabelX, y + 3, setting.label, TextColor);
            Text(picture, ValueX, y + 3, SettingShown(setting, settings), ValueColor);
        } else {
            Text(picture, LabelX, y + 3, CommandLabel(entry.command), TextColor);
        }
    }
    // The titles are placed one row above the first action's row, so they follow it when rows are
    // added above.
    const int keysTitleY = MenuRowY(ActionMenuRow(static_cast<PlayerAction>(0))) - RowHeight;
    Text(picture, LabelX, keysTitleY + 3, Shown(TextKeys), HintColor);
    Text(picture, KeysColumnX, keysTitleY + 3, Shown(TextKeyboard), HintColor);
    Text(picture, PadColumnX, keysTitleY + 3, Shown(TextPad), HintColor);

    // How to go on, with the keys the player has.
    const Bindings& pauseKeys = settings.keys[ActionPause];
    const Bindings& pauseButtons = settings.pad[ActionPause];
    // Esc and B are named whatever is bound, then the first bound key and button if there are any.
    // With P and Start bound the line begins "Esc, P / B, Start: ".
    std::string goOn = "Esc";
    if (pauseKeys.count > 0) {
        goOn += ", " + KeyLabel(pauseKeys.codes[0]);
    }
    goOn += " / B";
    if (pauseButtons.count > 0) {
        goOn += ", " + std::string(PadButtonLabel(pauseButtons.codes[0]));
    }
    goOn += std::string(": ") + Shown(TextResume);
    // While a binding is being captured, the whole line gives way to the text for keeping the old
    // one.
    if (menu.capturing) {
        goOn = Shown(TextKeepBinding);
    }
    Text(picture, LabelX, 528, Shown(TextMenuHint), HintColor);
    Text(picture, LabelX, 550, goOn, HintColor);
}

void DrawRecords(const FrontState& front, Framebuffer* picture) {
    Box(picture, RecordsX, RecordsY, RecordsWidth, RecordsHeight, RecordsColor);
    Text(picture, RecordsX + 20, RecordsY + 16,
         Shown(front.recordsFromMenu ? TextRecordsAnyKey : TextRecordsClose), TitleColor);
    int y = RecordsY + 16 + 2 * RowHeight;
    // The lines may run down to the rows to choose, or to the foot of the box when there are none.
    const int end =
        RecordsChoiceCount(front) > 0 ? RecordsChoicesTop(front) : RecordsY + RecordsHeight;
    for (const std::string& line : front.recordsLines) {
        // Only whole lines are drawn: the first that would cross `end` is dropped with all that
        // follow it.
        if (y + RowHeight > end) {
            break;
        }
        Text(picture, RecordsX + 20, y, line, TextColor);
        y += RowHeight;
    }
    DrawRecordsChoices(front, picture);
    // The hint needs a board in the settings and a view that was not opened from the pause menu.
    if (front.settings.board[0] != '\0' && !front.recordsFromMenu) {
        const std::string name = front.settings.name;
        Text(picture, RecordsX + 20, RecordsY + RecordsHeight - RowHeight - 8,
             "B: Send to the board the last game" + (name.empty() ? "" : ", as " + name),
             HintColor);
    }
}

// A loudspeaker, crossed out while muted, with waves while the sound is on.
void DrawMuteMark(Framebuffer* picture, bool muted) {
    Framebuffer& p = *picture;
    Box(picture, MuteMarkX, MuteMarkY, MuteMarkWidth, MuteMarkHeight, BorderColor);
    Box(picture, MuteMarkX + 2, MuteMarkY + 2, MuteMarkWidth - 4, MuteMarkHeight - 4, PanelColor);
    const int cx = MuteMarkX + 10;
    const int cy = MuteMarkY + MuteMarkHeight / 2;
    FillRect(p, cx, cy - 6, cx + 8, cy + 6, TextColor);
    // The two triangles share the diagonal from (cx + 7, cy - 6) to (cx + 19, cy + 16) and
    // together make the cone, which widens from 12 pixels to 32. It starts one pixel inside the
    // body, so no gap shows between them.
    FillTriangle(p, cx + 7, cy - 6, cx + 19, cy - 16, cx + 19, cy + 16, TextColor);
    FillTriangle(p, cx + 7, cy - 6, cx + 19, cy + 16, cx + 7, cy + 6, TextColor);
    if (muted) {
        // Each step puts one 4-pixel square on both diagonals. They run from cx + 26 to cx + 42
        // and meet at cx + 34, on the middle line of the loudspeaker.
        for (int i = -8; i <= 8; ++i) {
            FillRect(p, cx + 34 + i - 2, cy + i - 2, cx + 34 + i + 2, cy + i + 2, MutedColor);
            FillRect(p, cx + 34 + i - 2, cy - i - 2, cx + 34 + i + 2, cy - i + 2, MutedColor);
        }
    } else {
        FillRect(p, cx + 25, cy - 5, cx + 28, cy + 5, TextColor);
        FillRect(p, cx + 33, cy - 10, cx + 36, cy + 10, TextColor);
        FillRect(p, cx + 41, cy - 15, cx + 44, cy + 15, TextColor);
    }
}

// Ends where the mute mark begins, as wide as its words.
void DrawToggleMark(Framebuffer* picture, FrontTextId mark) {
    const char* text = Shown(mark);
    // The 16 is 8 free pixels on either side of the words, which is why the text starts at x + 8.
    const int width = MeasureText(DefaultFontHandle, text) + 16;
    const int x = ToggleMarkRight - width;
    Box(picture, x, ToggleMarkY, width, ToggleMarkHeight, BorderColor);
    Box(picture, x + 2, ToggleMarkY + 2, width - 4, ToggleMarkHeight - 4, PanelColor);
    Text(picture, x + 8, ToggleMarkY + 4, text, TextColor);
}

// The texts are centred across the screen and not in the box, so they sit in its middle only while
// the box itself is centred.
void DrawQuitQuestion(Framebuffer* picture) {
    Box(picture, QuestionX, QuestionY, QuestionWidth, QuestionHeight, BorderColor);
    Box(picture, QuestionX + 2, QuestionY + 2, QuestionWidth - 4, QuestionHeight - 4, PanelColor);
    CenteredText(picture, QuestionY + 16, Shown(TextQuitQuestion), TitleColor);
    CenteredText(picture, QuestionY + 48, Shown(TextQuitHint), HintColor);
}

}  // namespace

// Lets other files draw through Text, translation included. The result card hands over its English
// lines this way.
void DrawOverlayText(Framebuffer* picture, int x, int y, const std::string& text, uint32_t color) {
    Text(picture, x, y, text, color);
}

// Each part that DrawFrontOverlay can draw has its condition here. A part added there needs one
// here as well, or this answers false when that part is the only one showing.
bool FrontOverlayShown(const FrontState& front) {
    return front.paused || front.recordsOpen || front.firstStart || front.quitAsking ||
           front.resultCard.shown || front.replayPlays || (front.onTitle && !front.daily.empty()) ||
           NoticeShown(front) || PromptsShown(front) || MuteMarkShown(front) != MarkNone ||
           Before(front.now, front.toggleMarkUntil);
}

// Draws the parts from back to front, so the order of the calls decides what covers what.
void DrawFrontOverlay(const FrontState& front, Framebuffer* picture) {
    // The first start has the overlay to itself: neither the dimming nor any other part is drawn
    // with it.
    if (front.firstStart) {
        DrawFirstStart(front, picture);
        return;
    }
    const bool still = FrontStandingStill(front);
    // This also wipes what the last drawing left in the picture. A fill of 0 is fully transparent
    // and lets the game show through.
    FillRect(*picture, 0, 0, ScreenWidth, ScreenHeight, still ? Dim : 0);
    if (front.resultCard.shown && !still) {
        DrawResultCard(front.resultCard, front.settings, picture);
    }
    if (front.onTitle && !front.daily.empty() && !still) {
        DrawDailyPrompt(front, picture);
    }
    if (PromptsShown(front)) {
        DrawPrompts(front, picture);
    }
    DrawReplayMark(front, picture);
    if (front.paused) {
        DrawMenu(front, picture);
    }
    // Records opened from the menu must come after it, as the pause may still be on and the menu
    // drawn beneath them.
    if (front.recordsOpen) {
        DrawRecords(front, picture);
    }
    if (NoticeShown(front)) {
        Box(picture, 0, NoticeY, ScreenWidth, NoticeHeight, RecordsColor);
        Text(picture, 12, NoticeY + 6, front.notice, TextColor);
    }
    const MuteMark mark = MuteMarkShown(front);
    if (mark != MarkNone) {
        DrawMuteMark(picture, mark == MarkMuted);
    }
    // The question comes after the menu, the records and the notice, so none of them can hide it.
    if (front.quitAsking) {
        DrawQuitQuestion(picture);
    }
    if (Before(front.now, front.toggleMarkUntil)) {
        DrawToggleMark(picture, front.toggleMark);
    }
}

std::string ShownKeyName(int32_t code) {
    return KeyLabel(code);
}

std::string ShownPadButton(int32_t button, ScreenLanguage language) {
    const std::string label = PadButtonLabel(button);
    // With position 0, rfind tests only the start of the label. Labels that begin with "pad " are
    // translated; others, such as "Start", stay as they are printed on the pad.
    return label.rfind("pad ", 0) == 0 ? Translated(label, language) : label;
}
