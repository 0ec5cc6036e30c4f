/*
 * Runs the first-start screen from BeginFirstStart until the player takes the start row. Keys, pad
 * buttons, stick steps and clicks all end in the same few helpers, which move the chosen row, flip
 * a choice or finish. The choices go to the live calm and language switches at once, which the
 * drawing reads back, while the settings to be stored are touched only by Finish. Both ends of the
 * screen raise pauseChanged, because the game stands still while firstStart is set.
 */
#include "front/first_start.h"

#include "front/key_names.h"
#include "front/layout.h"
#include "front/overlay_text.h"
#include "front/texts.h"

namespace {

constexpr int TitleY = 48;
constexpr int WarningY = 100;
constexpr int LineHeight = 26;
constexpr int RowsY = 300;
constexpr int RowSpacing = 34;
constexpr int ChoiceLabelX = 200;
constexpr int ChoiceValueX = 450;
constexpr int RowsWidth = 424;

void Changed(FrontState* front) {
    ++front->revision;
}

// The choices take effect at once, so that the screen reads in the chosen
// language; they are stored only when the player starts.
void ChangeRow(FrontState* front) {
    if (front->firstStartRow == FirstStartCalm) {
        // Flips the live switch's value rather than the field in settings, which is only brought
        // up to date when FrontSettings runs.
        front->settings.calm = !CalmPictures();
        SetCalmPictures(front->settings.calm);
    } else if (front->firstStartRow == FirstStartLanguage) {
        // Any language other than English turns to English, so two steps from English come back to
        // it.
        front->settings.language =
            CurrentScreenLanguage() == LanguageEnglish ? LanguageJapanese : LanguageEnglish;
        SetScreenLanguage(front->settings.language);
    }
    Changed(front);
}

// Copies just the two choices into kept, so its other values stay as they were loaded. Without
// storesSettings the choices hold for this run and no write is requested.
void Finish(FrontState* front) {
    front->firstStart = false;
    const PlayerSettings& settings = FrontSettings(front);
    front->kept.calm = settings.calm;
    front->kept.language = settings.language;
    if (front->storesSettings) {
        front->storedText = SettingsText(front->kept);
        front->requests.storeSettings = true;
    }
    front->requests.pauseChanged = true;
    Changed(front);
}

void Move(FrontState* front, int step) {
    // Adding the count keeps the sum from going negative: up from row 0 gives (0 - 1 + 3) % 3 = 2,
    // the last row.
    front->firstStartRow = (front->firstStartRow + step + FirstStartRowCount) % FirstStartRowCount;
    Changed(front);
}

void Take(FrontState* front) {
    if (front->firstStartRow == FirstStartGo) {
        Finish(front);
    } else {
        ChangeRow(front);
    }
}

void Sideways(FrontState* front) {
    // Left and right never start the game. Their direction does not matter, since both choices
    // have just two values.
    if (front->firstStartRow != FirstStartGo) {
        ChangeRow(front);
    }
}

}  // namespace

void BeginFirstStart(FrontState* front, ScreenLanguage preselected) {
    front->firstStart = true;
    // The start row is chosen first, so a single Enter accepts the preselected choices.
    front->firstStartRow = FirstStartGo;
    front->settings.language = preselected;
    SetScreenLanguage(preselected);
    front->requests.pauseChanged = true;
    Changed(front);
}

void FirstStartKey(FrontState* front, int32_t code, bool repeat) {
    const PlayerAction action = BoundAction(FrontSettings(front).keys, code);
    if (code == KeyUp || action == ActionUp) {
        Move(front, -1);
    } else if (code == KeyDown || action == ActionDown) {
        Move(front, 1);
    } else if (code == KeyLeft || code == KeyRight || action == ActionLeft ||
               action == ActionRight) {
        // Steps may repeat while a key is held. The repeat test comes after them, so that a held
        // Enter cannot start the game and a held C cannot flicker the pictures.
        Sideways(front);
    } else if (repeat) {
        return;
    } else if (code == KeyReturn || code == KeyKeypadEnter || code == KeySpace ||
               action == ActionJump) {
        Take(front);
    } else if (code == 'c') {
        // Moves to the calm row first, because ChangeRow acts on the chosen row.
        front->firstStartRow = FirstStartCalm;
        ChangeRow(front);
    } else if (code == KeyEscape && front->escapeQuits) {
        front->requests.quit = true;
    }
}

void FirstStartButton(FrontState* front, int32_t button) {
    switch (button) {
        case PadDpadUp:
            Move(front, -1);
            break;
        case PadDpadDown:
            Move(front, 1);
            break;
        case PadDpadLeft:
        case PadDpadRight:
            Sideways(front);
            break;
        case PadA:
        case PadStart:
            Take(front);
            break;
        default:
            break;
    }
}

void FirstStartStick(FrontState* front, int axis, int direction) {
    if (axis == 1) {
        Move(front, direction);
    } else {
        Sideways(front);
    }
}

void FirstStartPointer(FrontState* front, int x, int y) {
    for (int row = 0; row < FirstStartRowCount; ++row) {
        const int top = FirstStartRowY(row);
        // The same rectangle as DrawFirstStart fills. One click chooses and takes the row, unlike
        // in the pause menu, where most rows need a second click.
        if (x >= ChoiceLabelX - 12 && x < ChoiceLabelX - 12 + RowsWidth && y >= top &&
            y < top + layout::RowHeight + 6) {
            front->firstStartRow = row;
            Take(front);
            return;
        }
    }
}

int FirstStartRowY(int row) {
    // Gives 300, 334 and 368 for the three rows; clicks and drawing both rely on it.
    return RowsY + row * RowSpacing;
}

void DrawFirstStart(const FrontState& front, Framebuffer* picture) {
    using namespace layout;
    // Asked anew at each drawing, so a language change shows in the next picture.
    const ScreenLanguage language = CurrentScreenLanguage();
    FillRect(*picture, 0, 0, ScreenWidth, ScreenHeight, PanelColor);
    CenteredText(picture, TitleY, FrontText(TextWarningTitle, language), TitleColor);
    const FrontTextId lines[] = {TextWarning1, TextWarning2, TextWarning3, TextWarning4,
                                 TextWarning5};
    int y = WarningY;
    for (FrontTextId line : lines) {
        CenteredText(picture, y, FrontText(line, language), TextColor);
        y += LineHeight;
    }
    const char* labels[FirstStartRowCount] = {FrontText(TextFirstStartCalm, language),
                                              FrontText(TextFirstStartLanguage, language),
                                              FrontText(TextFirstStartGo, language)};
    const char* values[FirstStartRowCount] = {
        FrontText(CalmPictures() ? TextOn : TextOff, language),
        language == LanguageEnglish ? "English" : "日本語", ""};
    for (int row = 0; row < FirstStartRowCount; ++row) {
        const int top = FirstStartRowY(row);
        const bool chosen = front.firstStartRow == row;
        FillRect(*picture, ChoiceLabelX - 12, top, ChoiceLabelX - 12 + RowsWidth,
                 top + RowHeight + 6, chosen ? ChosenCellColor : ChosenRowColor);
        OverlayText(picture, ChoiceLabelX, top + 6, labels[row], TextColor);
        // The arrows mark a row whose value can be changed; a row without a value gets none.
        if (values[row][0] != '\0') {
            OverlayText(picture, ChoiceValueX, top + 6, std::string("<  ") + values[row] + "  >",
                        ValueColor);
        }
    }
    CenteredText(picture, 440, FrontText(TextFirstStartHint, language), HintColor);
    CenteredText(picture, 470, FrontText(TextFirstStartLater, language), HintColor);
}
