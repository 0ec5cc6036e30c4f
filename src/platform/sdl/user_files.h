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
// one, never half of one. A symbolic link keeps pointing at its file, which
// is the one replaced. False after one line on stderr naming `path`, with
// nothing left behind.
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

// Whether anything at all is at `path`.
bool UserFileExists(const std::string& path);
// Renames `path` to `aside`, which is never replaced: false when anything
// is at `aside` or the rename fails, after one line on stderr.
bool MoveUserFileAside(const std::string& path, const std::string& aside);
