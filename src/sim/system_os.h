// The calls each operating system answers in its own way, beneath the
// runner's system layer (system.cpp): system_posix.cpp and
// system_windows.cpp. Failures return -1 or false with errno set.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "sim/system.h"

// Shared by both: a path as an error line shows it, and such a line.
std::string ShownPath(const std::string& path);
std::string Failure(const std::string& path, const char* what, int error);
// strerror's words, but for a loop of symbolic links.
std::string Reason(int error);
// ".", ".." or a path ending in a separator: no file can be made there.
bool NamesNoFile(const std::string& path);

std::string DirectoryOf(const std::string& path);
std::string NameOf(const std::string& path);

// The script: a descriptor open for reading in binary, or -1 (EISDIR for a
// directory). "-" is standard input, never closed. Without `waitForWriter`
// a FIFO that no program writes to is not waited for.
int OpenScriptFile(const std::string& path, bool waitForWriter);
// Bytes read, 0 at the end, -1 on a failure; an interrupted read is retried.
long ReadSome(int fd, char* buffer, size_t size);
void CloseFile(int fd);

// PlanOutputFile for a path, or "-" for a standard output that is open.
bool PlanOutputPath(const std::string& path, OutputPlan* plan, std::string* error);

int ProcessId();
// A new file, created only if nothing has that name yet, open for writing
// in binary. `directory` is the plan's held directory (below), or -1.
int CreateNewFile(int directory, const std::string& path);
// Standard output, in binary.
FILE* StandardOutput();
// A device, a FIFO or a descriptor named by a path, as the
// plan found it: a descriptor to write to.
int OpenDirectOutput(const OutputPlan& plan);
// A buffered binary stream over `fd`, which it then owns.
FILE* StreamOf(int fd);
// The mode a replaced file had, where files have one.
void KeepMode(int fd, uint32_t mode);
// Puts `from` in place of `to`, whatever `to` held (not ReplaceFile: that is
// a macro of windows.h).
bool RenameOver(int directory, const std::string& from, const std::string& to);
// Whether the name of a Replace plan's file still holds what the check
// found: the same file, or nothing for a new path.
bool NameStillHolds(const OutputPlan& plan);
bool MakeDirectory(const std::string& path);
// Something other than a regular file (a link, a directory) has that name.
bool HoldsOtherThanAFile(int directory, const std::string& path);
// A directory held open from here on (*fd), where the system can; else -1.
bool OpenHeldDirectory(const std::string& path, int* fd);

// Where a system holds an output's directory (OutputPlan::directory), the
// files in it are made, renamed and removed through it, by the last part
// of their path: the path is resolved once, at the check. -1: by the path.
//
// Safe in a signal handler.
void RemoveFileNow(int directory, const char* path);
void RemoveDirectoryNow(const char* path);

// Holds back the signals that remove leftovers while a leftover and the
// file it names change together; Release takes what Hold gave.
uint64_t HoldSignalsBriefly();
void ReleaseSignals(uint64_t held);
