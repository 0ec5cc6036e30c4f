// What the runner's dealings with the system are on every system: reading
// the script, temporary files, putting outputs in place and the leftovers of
// an unfinished run. The system's own calls are in system_os.h.
#include "sim/system.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "replay/quote.h"
#include "sim/system_os.h"

namespace {

// More than any script needs: a year of frames, one line each, would be
// compressed into HELD*COUNT lines anyway.
constexpr size_t MaxScriptBytes = 64 << 20;

// Starts with the slash, so a path is just directory, prefix, digits and suffix. IsPngFrameName
// puts a slash before the bare name to compare it in the same form.
constexpr const char FramePrefix[] = "/frame-";
constexpr const char FrameSuffix[] = ".png";
// The least number of digits, not the most: frame 42 is written 000042, and frame 1234567 keeps
// its seven digits.
constexpr int FrameDigits = 6;

// A bit mask: 1 for standard input, 2 for standard output.
int closedStandardStreams = 0;

// Holds signals back for the length of a scope and hands the saved state back at its end, on early
// returns too. It cannot be copied, since a second destructor would release the same state twice.
struct HeldSignals {
    uint64_t held = HoldSignalsBriefly();
    HeldSignals() = default;
    ~HeldSignals() { ReleaseSignals(held); }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;
};

// Creates a file such as out.txt.partial-812-0, from the path, the process number and a counter,
// and notes it in the slot for the cleanup.
bool CreateTemporary(const std::string& path, int directory, int slot, std::string* temporary,
                     int* fd, std::string* error) {
    static unsigned counter = 0;
    // Covers both the creation and the note. An interrupt between the two would leave a file that
    // the cleanup does not know of.
    const HeldSignals held;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temporary =
            path + ".partial-" + std::to_string(ProcessId()) + "-" + std::to_string(counter++);
        *fd = CreateNewFile(directory, *temporary);
        if (*fd >= 0) {
            NoteLeftover(slot, *temporary, directory);
            return true;
        }
        // Only a name already taken is worth another try, as the counter has moved on. Any other
        // error would come back the same, so it ends the loop and is reported.
        if (errno != EEXIST) {
            break;
        }
    }
    *error = Failure(path, "cannot write", errno);
    return false;
}

// ---- Leftovers, read by the signal handler --------------------------------------
// Lock-free atomics, which a signal handler may read (WebAssembly has no
// sig_atomic_t).
static_assert(std::atomic<int>::is_always_lock_free);

// Room for the longest path and the temporary's suffix: a signal handler
// cannot allocate.
constexpr size_t LeftoverBytes = 4096 + 64;

// The path and the directory count only while noted is set.
struct LeftoverFile {
    char path[LeftoverBytes];
    int directory;
    std::atomic<int> noted;
};

// What the cleanup needs, in fixed storage. Finished frames are kept as a count, not as a list:
// their names follow from pngFrames and pngEvery.
struct Leftovers {
    LeftoverFile files[4];
    char pngDir[LeftoverBytes];
    int pngDirectory;
    std::atomic<int> pngNoted;
    std::atomic<int> pngCreated;
    std::atomic<int> pngFrames;
    int64_t pngEvery;
};

Leftovers leftovers;

bool CopyPath(char* to, const std::string& from) {
    // A path of exactly LeftoverBytes is refused too, as its terminator would not fit.
    if (from.size() >= LeftoverBytes) {
        return false;
    }
    std::memcpy(to, from.c_str(), from.size() + 1);
    return true;
}

}  // namespace

std::string ShownPath(const std::string& path) {
    return Quoted(path, QuotedPathBytes);
}

std::string Reason(int error) {
    return error == ELOOP ? "a loop of symbolic links" : std::strerror(error);
}

// The error number comes in by value, so building the text cannot disturb it.
std::string Failure(const std::string& path, const char* what, int error) {
    return ShownPath(path) + ": " + what + ": " + Reason(error);
}

// Has to be called before standard input is read or an output is planned, as both look at the
// mask.
void NoteClosedStandardStreams(int closed) {
    closedStandardStreams = closed;
}

namespace {

// The whole of a file, up to `limit` bytes; past it, one more byte when
// `keepOne`, else the reason.
bool ReadInputText(const std::string& path, size_t limit, bool keepOne, std::string* text,
                   std::string* error) {
    const bool standardInput = path == "-";
    const std::string name = standardInput ? "<stdin>" : ShownPath(path);
    // A descriptor number that was closed at the start may since have gone to another file, so it
    // is not read; the caller gets the error of a bad descriptor.
    const bool closed = standardInput && (closedStandardStreams & 1) != 0;
    const int fd = closed ? -1 : OpenScriptFile(path, !keepOne);
    if (closed) {
        errno = EBADF;
    }
    if (fd < 0) {
        *error = name + ": cannot read: " + Reason(errno);
        return false;
    }
    bool ok = true;
    char buffer[1 << 16];
    // Appends to text without clearing it, so text must not be longer than the limit on entry, or
    // the subtraction for room would wrap.
    while (ok) {
        // Never more than one byte past the limit, even from an endless device.
        const size_t room = std::min(sizeof buffer, limit + 1 - text->size());
        const long got = ReadSome(fd, buffer, room);
        if (got < 0) {
            *error = name + ": cannot read: " + Reason(errno);
            ok = false;
        } else if (got == 0) {
            break;
        } else {
            text->append(buffer, static_cast<size_t>(got));
            // With keepOne this is a success that carries limit + 1 bytes: for a limit of 10 the
            // caller gets 11 and can tell from the size that the input was too long.
            if (text->size() > limit) {
                if (!keepOne) {
                    *error = name + ": longer than " + std::to_string(limit >> 20) +
                             " MiB, too long for a script";
                }
                ok = keepOne;
                break;
            }
        }
    }
    // Standard input was not opened here, so it stays open.
    if (!standardInput) {
        CloseFile(fd);
    }
    return ok;
}

}  // namespace

// A text that is too long returns true with no reason set; the caller must compare its size with
// the limit.
bool ReadReplayText(const std::string& path, size_t limit, std::string* text, std::string* error) {
    return ReadInputText(path, limit, true, text, error);
}

bool ReadScriptText(const std::string& path, std::string* text, std::string* error) {
    const bool ok = ReadInputText(path, MaxScriptBytes, false, text, error);
    // An editor's byte order mark is no part of the script.
    if (ok && text->compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text->erase(0, 3);
    }
    return ok;
}

// Existing files are one if inode and device agree, whatever their paths. If only one exists they
// differ, and if neither does, the normalised paths decide. An empty normalised path matches
// nothing, not even another empty one.
bool SameFile(const FileKey& a, const FileKey& b) {
    if (a.exists || b.exists) {
        // A device that is not known for both files cannot tell them apart, so the inode decides
        // alone.
        const bool sameDevice = a.device == b.device || !a.deviceKnown || !b.deviceKnown;
        return a.exists && b.exists && sameDevice && a.inode == b.inode;
    }
    return !a.normalPath.empty() && a.normalPath == b.normalPath;
}

bool PlanOutputFile(const std::string& path, OutputPlan* plan, std::string* error) {
    if (path == "-" && (closedStandardStreams & 2) != 0) {
        *error = Failure("<stdout>", "cannot write", EBADF);
        return false;
    }
    return PlanOutputPath(path, plan, error);
}

bool NamesNoFile(const std::string& path) {
    const std::string name = NameOf(path);
    return name.empty() || name == "." || name == "..";
}

// Only the way through CreateTemporary fills *temporary. For standard output and direct writing it
// keeps the value it had, which FinishSimOutputs reads as nothing to commit.
FILE* OpenOutput(const OutputPlan& plan, int slot, std::string* temporary, std::string* error) {
    if (plan.way == OutputWay::Stdout) {
        return StandardOutput();
    }
    int fd = -1;
    if (plan.way == OutputWay::Direct) {
        fd = OpenDirectOutput(plan);
        if (fd < 0) {
            *error = Failure(plan.path, "cannot write", errno);
            return nullptr;
        }
    } else {
        // Named after the target and not after the path as given, so the temporary lies beside the
        // file it will replace and the rename stays within one directory.
        if (!CreateTemporary(plan.target, plan.directory, slot, temporary, &fd, error)) {
            return nullptr;
        }
        // The rename brings the new file's mode with it, so the old file's mode has to be set on
        // the temporary.
        if (plan.existed) {
            KeepMode(fd, plan.mode);
        }
    }
    FILE* file = StreamOf(fd);
    if (file == nullptr) {
        *error = Failure(plan.path, "cannot write", errno);
        // No stream took the descriptor over, so it is closed here. A temporary stays noted for
        // the cleanup.
        CloseFile(fd);
    }
    return file;
}

bool CommitOutput(const OutputPlan& plan, const std::string& temporary, std::string* error) {
    if (plan.way != OutputWay::Replace) {
        return true;
    }
    // Something swapped in under the name during the run is not the
    // runner's to replace.
    if (!NameStillHolds(plan)) {
        *error = ShownPath(plan.path) + ": changed during the run; not replaced";
        return false;
    }
    if (!RenameOver(plan.directory, temporary, plan.target)) {
        *error = Failure(plan.path, "cannot write", errno);
        return false;
    }
    return true;
}

void ReleaseOutputPlan(OutputPlan* plan) {
    ReleaseHeld(&plan->directory);
    ReleaseHeld(&plan->held);
}

// -1 means that nothing is held. Setting it after the close makes a second release do nothing,
// where it might otherwise close a number that is in use again.
void ReleaseHeld(int* fd) {
    if (*fd >= 0) {
        CloseFile(*fd);
        *fd = -1;
    }
}

bool MakeOutputDirectory(const std::string& path, std::string* error) {
    if (!MakeDirectory(path)) {
        *error = Failure(path, "cannot create directory", errno);
        return false;
    }
    return true;
}

bool HoldOutputDirectory(const std::string& path, int* directory, std::string* error) {
    if (!OpenHeldDirectory(path, directory)) {
        *error = Failure(path, "cannot write", errno);
        return false;
    }
    return true;
}

FILE* OpenTemporaryBeside(int directory, const std::string& path, int slot, std::string* temporary,
                          std::string* error) {
    int fd = -1;
    if (!CreateTemporary(path, directory, slot, temporary, &fd, error)) {
        return nullptr;
    }
    FILE* file = StreamOf(fd);
    if (file == nullptr) {
        *error = Failure(path, "cannot write", errno);
        CloseFile(fd);
    }
    return file;
}

bool PutFrameInPlace(int directory, const std::string& temporary, const std::string& path,
                     std::string* error) {
    if (HoldsOtherThanAFile(directory, path)) {
        *error = ShownPath(path) + ": not a regular file; not replaced";
        return false;
    }
    // Counted as written in the same step as it appears, for the cleanup.
    const HeldSignals held;
    // If the rename fails, the temporary is still noted and the cleanup removes it.
    if (!RenameOver(directory, temporary, path)) {
        *error = Failure(path, "cannot write", errno);
        return false;
    }
    // The cleanup takes a count of n to mean frames 0, every, 2 * every and so on, n of them, so
    // frames must be put in place in that order with none left out.
    CountPngFrame();
    ForgetLeftover(LeftoverFrame);
    return true;
}

// dir/frame-NNNNNN.png without snprintf, which a signal handler may not call.
void WritePngFramePath(const char* dir, int64_t frame, char* out, size_t size) {
    char digits[24];
    int count = 0;
    // Digits come out last first: 42 gives 2, 4 and then zeros up to six, and the loop further
    // down writes them in reverse as 000042. Running at least once gives frame 0 its digits too.
    do {
        digits[count++] = static_cast<char>('0' + frame % 10);
        frame /= 10;
    } while (frame > 0 || count < FrameDigits);
    size_t at = 0;
    auto put = [&](char c) {
        // Leaves room for the terminator and drops what does not fit, so a short buffer cuts the
        // path. The size must be at least 1 for the terminator itself.
        if (at + 1 < size) {
            out[at++] = c;
        }
    };
    for (const char* c = dir; *c != '\0'; ++c) {
        put(*c);
    }
    for (const char* c = FramePrefix; *c != '\0'; ++c) {
        put(*c);
    }
    while (count > 0) {
        put(digits[--count]);
    }
    for (const char* c = FrameSuffix; *c != '\0'; ++c) {
        put(*c);
    }
    out[at] = '\0';
}

std::string PngFramePath(const std::string& dir, int64_t frame) {
    // The 64 extra bytes cover the prefix, the 19 digits of the largest int64_t, the suffix and
    // the terminator; the resize below trims the rest.
    std::string path(dir.size() + 64, '\0');
    WritePngFramePath(dir.c_str(), frame, path.data(), path.size());
    path.resize(std::strlen(path.c_str()));
    return path;
}

bool IsPngFrameName(const std::string& path, int64_t* frame) {
    // Appended, not "/" + name: GCC 12 warns wrongly about the latter.
    std::string name = "/";
    name += NameOf(path);
    const size_t prefix = std::strlen(FramePrefix);
    const size_t suffix = std::strlen(FrameSuffix);
    // At least one digit and at most ten, which is enough for 2147483647 and keeps number far from
    // overflow.
    if (name.size() <= prefix + suffix || name.size() > prefix + suffix + 10) {
        return false;
    }
    int64_t number = 0;
    for (size_t i = prefix; i < name.size() - suffix; ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return false;
        }
        number = number * 10 + (name[i] - '0');
    }
    // The one spelling: no other number of digits, no other prefix or suffix.
    if (PngFramePath("", number) != name) {
        // The digits of frame-0000042.png read as 42, but 42 is written frame-000042.png, so the
        // longer name is not a frame's.
        return false;
    }
    *frame = number;
    return true;
}

void NoteLeftover(int slot, const std::string& path, int directory) {
    LeftoverFile& file = leftovers.files[slot];
    // Lowered before the fields change and raised after them, so that a signal in between finds no
    // note rather than half a path. A path too long to copy stays unnoted.
    file.noted = 0;
    file.directory = directory;
    file.noted = CopyPath(file.path, path) ? 1 : 0;
}

void ForgetLeftover(int slot) {
    leftovers.files[slot].noted = 0;
}

// Also sets the frame count back to 0, so a call after the first frame would make the cleanup
// forget the frames already written. An empty directory name clears the note.
void NotePngDirectory(const std::string& dir, int every, bool created, int directory) {
    leftovers.pngNoted = 0;
    leftovers.pngDirectory = directory;
    leftovers.pngFrames = 0;
    leftovers.pngEvery = every;
    leftovers.pngCreated = created ? 1 : 0;
    leftovers.pngNoted = !dir.empty() && CopyPath(leftovers.pngDir, dir) ? 1 : 0;
}

void CountPngFrame() {
    leftovers.pngFrames.fetch_add(1);
}

// Called for an ordinary failure and fit for a signal handler as well, so it works on fixed
// buffers and allocates nothing. Each note is cleared once dealt with, and a second call finds
// nothing to do.
void RemoveLeftovers() {
    for (LeftoverFile& file : leftovers.files) {
        if (file.noted) {
            RemoveFileNow(file.directory, file.path);
            file.noted = 0;
        }
    }
    if (leftovers.pngNoted) {
        char path[LeftoverBytes + 32];
        // With 3 frames counted and every 5, this removes frames 0, 5 and 10.
        for (int64_t i = 0; i < leftovers.pngFrames; ++i) {
            WritePngFramePath(leftovers.pngDir, i * leftovers.pngEvery, path, sizeof path);
            RemoveFileNow(leftovers.pngDirectory, path);
        }
        // Only a directory that this run made is removed, and after its frames, as a directory
        // that still holds files cannot simply be deleted.
        if (leftovers.pngCreated) {
            RemoveDirectoryNow(leftovers.pngDir);
        }
        leftovers.pngNoted = 0;
    }
}
