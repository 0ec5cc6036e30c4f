// The window's side of the front end (src/front): the settings file it
// stores into, and what it asks of the window, the sound and the program's
// loop, served after each pass of the event pump.
#pragma once

#include "front/front.h"

// The settings in force, which the menu and the window's keys change. Those
// the player changes are kept in the file when this run read it
// (LoadPlayerSettings).
const PlayerSettings& CurrentSettings();
void ChangeSettings(const PlayerSettings& changed);

// Does what the front end asked since the last call.
void ServeFrontRequests();
// The front end asked to quit (its menu's last row).
bool FrontAskedToQuit();
// A platform started again starts with nothing asked.
void ResetFrontLink();

// What the loop is asked to save: the last finished game's replay, from the
// menu at any time, or by the save key (S), which counts away from play only.
enum SaveAsked { SaveNotAsked, SaveAskedByKey, SaveAskedByMenu };
SaveAsked TakeSaveRequest();
// The requests the window's session carries out (the daily challenge, the
// board), taken once.
FrontRequests TakeSessionRequests();
// Whether the records view asked to play frontEnd.replayChosen, once.
bool TakeReplayRequest();
