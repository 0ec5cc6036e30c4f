// The runner's dealings with the operating system: reading the script,
// looking at and writing output paths, and cleaning up after an interrupted
// run. The only part of the runner that depends on the system: what is the
// same everywhere is in system.cpp, the system's own calls in the pair
// system_posix.cpp and system_windows.cpp (system_os.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The standard streams the runner was started without (bit 0 input, bit 1
// output): "-" then names nothing to read or write.
void NoteClosedStandardStreams(int closed);

// Reads a whole script once: "-" is standard input. False, with the reason,
// for a directory, a closed standard input, an unreadable file, or one too
// long to be a script.
bool ReadScriptText(const std::string& path, std::string* text, std::string* error);
// Reads a replay once, as it is: at most `limit` bytes and one more, which
// tells a longer file (the reader refuses it). A FIFO with no writer reads
// as empty.
bool ReadReplayText(const std::string& path, size_t limit, std::string* text, std::string* error);

// What tells two names of one file apart: the file itself when it exists,
// else its path with the directories resolved.
struct FileKey {
    bool exists = false;
    // False where the system gives a file's number but not its volume (a
    // redirected standard input under wine): the number then decides.
    bool deviceKnown = true;
    uint64_t device = 0;
    uint64_t inode = 0;
    std::string normalPath;
};

bool SameFile(const FileKey& a, const FileKey& b);
// Empty key (matching nothing) for "-" and for paths that cannot be looked at.
FileKey KeyOfPath(const std::string& path);
// Standard input's file, when it is a file (it may be an output too).
FileKey KeyOfStandardInput();
// The path with symbolic links followed where the system has them; the path
// itself when it cannot be resolved.
std::string FinalPath(const std::string& path);

// How an output's bytes reach it. Only a new path or a regular file is ever
// written under a temporary name; nothing else is created, renamed or removed.
enum class OutputWay {
    Stdout,   // "-"
    Direct,   // a character device, a FIFO or a descriptor (/dev/stdout): written as it is
    Replace,  // a new path, or a regular file: a temporary file beside it, renamed over it
};

struct OutputPlan {
    std::string path;    // as given
    std::string target;  // where the bytes go, symbolic links followed
    OutputWay way = OutputWay::Stdout;
    FileKey key;
    bool sharable = false;  // a character device such as /dev/null takes any number of outputs
    bool existed = false;
    uint32_t mode = 0;  // of the file replaced
    int descriptor = -1;
    // From the check to the rename, where the system can: the directory the
    // file is written in, and the file replaced (ReleaseOutputPlan closes them).
    int directory = -1;
    int held = -1;
};

// Looks at an output path before the run, creating nothing. False, with the
// reason, for what must not or cannot be written: a directory, a block
// device, a read-only or hard-linked file, a dangling link, a missing or
// unwritable directory.
bool PlanOutputFile(const std::string& path, OutputPlan* plan, std::string* error);

// The same for the PNG directory: an existing writable directory, or a new
// one in a writable directory (*create).
bool PlanOutputDirectory(const std::string& path, bool* create, FileKey* key, std::string* error);

// Opens where an output's bytes go: standard output, the device itself, or
// a new temporary file (its name in *temporary, a leftover until committed).
// `slot` is the output's leftover slot (below).
FILE* OpenOutput(const OutputPlan& plan, int slot, std::string* temporary, std::string* error);

// Puts a finished temporary file in place as the plan says, unless the
// output's name no longer holds what the check found.
bool CommitOutput(const OutputPlan& plan, const std::string& temporary, std::string* error);
// Closes what the plan holds; after the output is put in place or removed.
void ReleaseOutputPlan(OutputPlan* plan);
// Closes a held directory or file (-1: nothing).
void ReleaseHeld(int* fd);

bool MakeOutputDirectory(const std::string& path, std::string* error);
// Holds the PNG directory from here on, where the system can (*directory,
// else -1): its frames are made and renamed through it, wherever its path
// leads later. False, with the reason, when it cannot be opened.
bool HoldOutputDirectory(const std::string& path, int* directory, std::string* error);

// A new file beside `path`, in `directory` when it is held (else -1), named
// after it, that nothing else can have opened, open for writing in binary:
// `path` is not touched.
FILE* OpenTemporaryBeside(int directory, const std::string& path, int slot, std::string* temporary,
                          std::string* error);

// DIR/frame-NNNNNN.png, the one spelling of a PNG frame's name.
std::string PngFramePath(const std::string& dir, int64_t frame);
// Whether the last part of `path` is such a name, and of which frame.
bool IsPngFrameName(const std::string& path, int64_t* frame);

// Renames a finished PNG frame into place and counts it as written, unless
// something that is not a regular file (a link, a directory) holds its name.
bool PutFrameInPlace(int directory, const std::string& temporary, const std::string& path,
                     std::string* error);

// ---- Leftovers of an unfinished run ---------------------------------------------
// What a failed or interrupted run removes: its temporary files, the PNG
// frames it wrote (frames 0, every, 2 every, ...) and the PNG directory if it
// made it. Kept where a signal handler can read them.

constexpr int LeftoverTrace = 0;
constexpr int LeftoverCalls = 1;
constexpr int LeftoverFrame = 2;
constexpr int LeftoverRecord = 3;

void NoteLeftover(int slot, const std::string& path, int directory = -1);
void ForgetLeftover(int slot);
void NotePngDirectory(const std::string& dir, int every, bool created, int directory = -1);
void CountPngFrame();

// Removes every leftover; safe in a signal handler.
void RemoveLeftovers();

// From here on an interrupt removes the leftovers and ends the runner as it
// would have ended it: SIGINT, SIGTERM, SIGHUP and SIGPIPE, or on Windows
// Ctrl+C, Ctrl+Break and the console closing.
void RemoveLeftoversOnSignals();

// Holds those interrupts back while the outputs are put in place, and for
// the rest of the run: a finished run is not undone.
void HoldSignals();
