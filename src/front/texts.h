// The front end's screen texts in both screen languages: one table, each
// text once in English and once in Japanese. The menu's labels and the
// platform's notices are looked up by their English words, so the table is
// the only place that knows a translation.
#pragma once

#include <string>

#include "platform.h"

enum FrontTextId {
    TextWarningTitle,
    TextWarning1,
    TextWarning2,
    TextWarning3,
    TextWarning4,
    TextWarning5,
    TextFirstStartCalm,
    TextFirstStartLanguage,
    TextFirstStartGo,
    TextFirstStartHint,
    TextFirstStartLater,
    TextOn,
    TextOff,
    TextCalmOn,
    TextCalmOff,
    TextFullscreenOn,
    TextFullscreenOff,
    TextFastOn,
    TextFastOff,
    TextQuitQuestion,
    TextQuitHint,
    TextPaused,
    TextKeys,
    TextKeyboard,
    TextPad,
    TextPressKey,
    TextPressButton,
    TextMenuHint,
    TextResume,
    TextKeepBinding,
    TextRecordsAnyKey,
    TextRecordsClose,
    FrontTextCount
};

// The text in `language`.
const char* FrontText(FrontTextId id, ScreenLanguage language);
// A text given in English, in `language`: the table's translation of the
// whole text, or of its start up to a ": " that the table knows ("Replay
// saved: " and the file), else the text as it is.
std::string Translated(const std::string& english, ScreenLanguage language);
// Every Japanese text of the table, for the glyphs a build bakes in.
std::string AllJapaneseTexts();
