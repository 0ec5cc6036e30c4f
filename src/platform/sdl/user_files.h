// The player's own folders and files: settings in the config folder,
// replays and records in the data folder. Nothing is written unless the
// player asked for it, and what is written replaces the old file whole.
#pragma once

#include <string>

// $XDG_CONFIG_HOME/pyroskip, else ~/.config/pyroskip; %APPDATA%\Pyroskip on
// Windows. "" when the system names no such place.
std::string UserConfigDir();
// $XDG_DATA_HOME/pyroskip, else ~/.local/share/pyroskip; %APPDATA%\Pyroskip
// on Windows. "" when the system names no such place.
std::string UserDataDir();
// `name` in the folder `dir`, with the system's own separator.
std::string PathInFolder(const std::string& dir, const char* name);
// Creates `dir` and its missing parents. False after one line on stderr.
bool MakeUserDir(const std::string& dir);
// Writes `bytes` to a temporary file beside `path`, flushes it to the disk
// and renames it over `path`, so that a reader finds the old file or the new
// one, never half of one. Only a regular file is replaced, or a new one
// made: a folder, a named pipe, a device or a socket is left as it is,
// whatever link leads to it. A symbolic link keeps pointing at its file,
// which is the one replaced. False after one line on stderr naming `path`,
// with nothing left behind.
bool WriteFileAtomically(const std::string& path, const std::string& bytes);
// Writes `bytes` as a new file `stem` + `suffix`, or with "-2", "-3", ...
// before `suffix` where a file of that name is there, never replacing one,
// even one that another copy of the game makes meanwhile. The path taken,
// or "" after one line on stderr.
std::string WriteNewUserFile(const std::string& stem, const std::string& suffix,
                             const std::string& bytes);

// The last line a function here printed, naming the file and what failed,
// for the window to show; "" when none failed yet.
const std::string& LastUserFileProblem();
// Prints "pyroskip: " and `line` on stderr and keeps it as the last problem.
void ReportUserFileProblem(const std::string& line);
// `path` as messages show it: control characters escaped.
std::string ShownUserPath(const std::string& path);

// Whether anything at all is at `path`.
bool UserFileExists(const std::string& path);
// Renames `path` to `aside`, which is never replaced: false when anything
// is at `aside` or the rename fails, after one line on stderr.
bool MoveUserFileAside(const std::string& path, const std::string& aside);
