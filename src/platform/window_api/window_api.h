// What the programs and the front end ask of the window backend around the
// game: its start, its settings and its terminal. The game never sees these;
// its only door is platform.h.
#pragma once

// Before InitPlatform: the player's settings file (settings.ini in the
// user's config folder) is read, and its settings are in force; a missing
// file means the defaults, a broken one the defaults for what cannot be read
// and one line on stderr. Changes the player makes are written back to it; a
// run that never calls this reads and writes no file.
void LoadPlayerSettings();
// After LoadPlayerSettings, for a run started with no option: when the
// player has no settings file yet (and PYROSKIP_SKIP_FIRST_START is not set,
// as the tests set it), the first start's screen shows before the title,
// its language preselected from the system's. The file is written only when
// the player starts from it.
void OfferFirstStart();
// Before InitPlatform: the window opens at `scale` times 800 x 600 (0 keeps
// the settings'), or fullscreen on the desktop (false keeps the settings').
void SetWindowStart(int scale, bool fullscreen);
// First thing in main: stdout and stderr reach the terminal the game was
// started from, if any (a Windows program with a window starts without
// them), and a standard stream that is closed is filled with the null
// device, on which reading or writing fails. Elsewhere it does nothing.
void ConnectTerminal();
// After a failed start: what went to stderr is shown to a player who has no
// terminal to read it in (a message box on Windows).
void ReportStartFailure();
// Where sound files are looked for after the working directory: the
// installed data directory found from the program's own place, as a full
// path without "." or ".." parts, ending in the system's separator ('/', or
// a backslash on Windows; "" when that place is unknown).
const char* InstalledDataDir();
