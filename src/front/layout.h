// Where the overlay's parts sit in its 800 x 600 picture, and their colours
// (straight alpha ARGB).
#pragma once

#include <cstdint>

namespace layout {

constexpr int PanelX = 150, PanelY = 28, PanelWidth = 500, PanelHeight = 544;
constexpr int RowHeight = 21;
constexpr int FirstRowY = 72;
// Action rows sit below a heading row and a gap.
constexpr int ActionsGap = 4;
constexpr int LabelX = 170;
constexpr int ValueX = 400;
constexpr int KeysColumnX = 350;
constexpr int PadColumnX = 500;
constexpr int CellWidth = 140;
// The chosen row's box: inside the panel by this much at each side.
constexpr int ChosenInset = 6;

constexpr int RecordsX = 40, RecordsY = 60, RecordsWidth = 720, RecordsHeight = 480;
constexpr int NoticeY = 560, NoticeHeight = 30;
constexpr int MuteMarkX = 724, MuteMarkY = 8, MuteMarkWidth = 68, MuteMarkHeight = 44;
constexpr int ToggleMarkRight = 716, ToggleMarkY = 8, ToggleMarkHeight = 24;
constexpr int ReplayMarkX = 8, ReplayMarkY = 8;
constexpr int QuestionX = 200, QuestionY = 250, QuestionWidth = 400, QuestionHeight = 84;

constexpr uint32_t Opaque = 0xFF000000u;
constexpr uint32_t Dim = 0x80000000u;  // black at half alpha
constexpr uint32_t PanelColor = Opaque | 0x1C2340;
constexpr uint32_t BorderColor = Opaque | 0x8090D0;
constexpr uint32_t ChosenRowColor = Opaque | 0x34407A;
constexpr uint32_t ChosenCellColor = Opaque | 0x5564B4;
constexpr uint32_t TextColor = Opaque | 0xFFFFFF;
constexpr uint32_t ValueColor = Opaque | 0xFFE27A;
constexpr uint32_t HintColor = Opaque | 0xB8C4FF;
constexpr uint32_t WaitingColor = Opaque | 0xFF9A6A;
constexpr uint32_t RecordsColor = Opaque | 0x202830;
constexpr uint32_t TitleColor = Opaque | 0xFFD040;
constexpr uint32_t MutedColor = Opaque | 0xFF5050;

}  // namespace layout
