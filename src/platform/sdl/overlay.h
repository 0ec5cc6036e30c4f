// What the window shows over the game's picture for the player's replays and
// records, never in the game's frame: the records view (R), a short notice
// (a replay saved), and the keys behind them. The program's main loop reads
// the keys and supplies the texts; the event pump and the view call the rest.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

// ---- For the program's loop -------------------------------------------------
// The lines of the records view, shown from now on when it is open.
void SetRecordsLines(const std::vector<std::string>& lines);
// One line at the foot of the picture for a few seconds.
void ShowNotice(const std::string& text);
// True once for each press of the save key (S) since the last call.
bool TakeSaveRequest();
// What saves the last game's replay at once, for the pause menu: a function
// of the program's loop (none: the menu says there is nothing to save).
void SetReplaySaver(void (*save)());
// Playback at four times the speed, toggled by F while a replay plays.
bool FastForward();
// From now on F toggles playback speed (a replay is playing).
void EnableFastForward();

// ---- For the event pump and the view ------------------------------------------
// The window's keys of replays and records; true when `key` was one of them.
bool HandleOverlayKey(SDL_Keycode key);
// The records view is open: the game stands still under it as in a pause.
bool RecordsViewOpen();
void OpenRecordsView();
void CloseRecordsView();
// The pause menu's "save the last game's replay".
void SaveReplayNow();
// Draws what is open over the picture placed at `place`.
void DrawOverlay(SDL_Renderer* renderer, const SDL_Rect& place);
// True once when a notice has come or gone since the picture was last shown.
bool OverlayChanged();
void CloseOverlay();
