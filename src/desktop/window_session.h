// The window's session around the game's frames: the run recorded (the whole
// of it with --record, the last finished game always), the records kept,
// and a replay played back in the window.
#pragma once

#include <string>

constexpr int SessionBadFile = 2;
constexpr int SessionWriteFailed = 1;

// Plays until Escape or the close button. With `recordPath` the whole
// session is written there at the end. 0 after a normal end, -1 when the
// platform cannot start, SessionWriteFailed when the recording could not be
// written.
int RunWindowSession(const std::string& recordPath);

// Reads the replay at `path`: SessionBadFile after one line on stderr when it
// cannot be read or is no replay, before any window opens. Else plays it
// and stands still on its last frame until Escape or the close button: 0, or
// -1 when the platform cannot start.
int PlayReplayInWindow(const std::string& path);

// Before any window opens: a --record path that can never be written (a
// folder) is refused with one line on stderr.
bool RecordPathUsable(const std::string& path);
