#include "desktop/user_records.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/sdl/file_read.h"
#include "platform/sdl/folder_lock.h"
#include "platform/sdl/user_files.h"

namespace {

#ifdef _WIN32
constexpr char Separator = '\\';
#else
constexpr char Separator = '/';
#endif

constexpr const char* HistoryName = "history.txt";
constexpr const char* ReplaysName = "replays";
// Names tried for a broken history set aside.
constexpr int MaxNameTries = 100;

std::string InFolder(const std::string& folder, const std::string& name) {
    return folder + Separator + name;
}

// `path`, or with "-2", "-3", ... before `suffix` where something is there
// already; "" when every name is taken.
std::string FreeName(const std::string& stem, const std::string& suffix) {
    for (int n = 1; n <= MaxNameTries; ++n) {
        const std::string path = stem + (n == 1 ? "" : "-" + std::to_string(n)) + suffix;
        if (!UserFileExists(path)) {
            return path;
        }
    }
    return "";
}

// A broken history is renamed, never written over.
bool SetBrokenHistoryAside(UserRecords* records) {
    const std::string aside = FreeName(records->history + ".broken", "");
    if (aside.empty() || !MoveUserFileAside(records->history, aside)) {
        return false;
    }
    records->broken = false;
    return true;
}

// The history as it is on the disk now, into `records`; a broken or
// unreadable one is said in one line and marked.
void ReadHistory(UserRecords* records) {
    static const char* const TooLarge = "larger than any history this game writes";
    records->games.clear();
    std::vector<uint8_t> bytes;
    const char* problem = nullptr;
    std::string error;
    const std::string shown = ShownUserPath(records->history);
    if (ReadWholeFile(records->history.c_str(), MaxHistoryBytes, TooLarge, &bytes, &problem)) {
        if (ParseHistory(std::string(bytes.begin(), bytes.end()), &records->games, &error)) {
            return;
        }
    } else if (problem == NoSuchFile) {
        return;
    } else if (problem != TooLarge) {
        // Not to be written over while it cannot be read.
        std::fprintf(stderr, "pyroskip: cannot read your records %s: %s\n", shown.c_str(), problem);
        records->unreadable = true;
        return;
    } else {
        error = problem;
    }
    std::fprintf(stderr,
                 "pyroskip: your records %s: %s; they start afresh, and the file is set aside "
                 "as %s.broken when a game is finished\n",
                 shown.c_str(), error.c_str(), HistoryName);
    records->games.clear();
    records->broken = true;
}

// The last record like `game` that has no replay yet, or -1.
int UnsavedRecord(const std::vector<GameRecord>& games, const GameRecord& game) {
    for (size_t i = games.size(); i-- > 0;) {
        const GameRecord& r = games[i];
        if (r.replay.empty() && r.date == game.date && r.level == game.level &&
            r.autoMode == game.autoMode && r.won == game.won && r.tenths == game.tenths &&
            r.hits == game.hits && r.daily == game.daily && r.quit == game.quit) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A finished game added, or, when it has a replay, its unsaved record given
// the replay.
void MergeGame(std::vector<GameRecord>* games, const GameRecord& game) {
    const int unsaved = game.replay.empty() ? -1 : UnsavedRecord(*games, game);
    if (unsaved >= 0) {
        (*games)[static_cast<size_t>(unsaved)].replay = game.replay;
    } else {
        games->push_back(game);
    }
}

// Under the folder's lock: the history read again, so that what another
// copy of the game wrote meanwhile stays, then `game` merged into it and the
// whole written. The game is in `records` however that goes.
bool WriteHistoryWith(UserRecords* records, const GameRecord& game) {
    if (records->folder.empty()) {
        MergeGame(&records->games, game);
        ReportUserFileProblem("no folder for your records is known (set HOME)");
        return false;
    }
    if (!MakeUserDir(records->folder)) {
        MergeGame(&records->games, game);
        return false;
    }
    FolderLock lock = LockUserFolder(records->folder);
    if (!records->broken && !records->unreadable) {
        ReadHistory(records);
    }
    MergeGame(&records->games, game);
    bool written = false;
    if (records->unreadable) {
        ReportUserFileProblem("your records " + ShownUserPath(records->history) +
                              " cannot be read, so the game is not added to them");
    } else if (!records->broken || SetBrokenHistoryAside(records)) {
        const size_t dropped = DropOldestRecords(&records->games);
        records->leftOut = dropped;
        if (dropped > 0) {
            std::fprintf(stderr,
                         "pyroskip: your records %s: the oldest %zu games are left out, to keep "
                         "the file under %zu MiB\n",
                         ShownUserPath(records->history).c_str(), dropped, MaxHistoryBytes >> 20);
        }
        written = WriteFileAtomically(records->history, FormatHistory(records->games));
    }
    UnlockUserFolder(&lock);
    return written;
}

}  // namespace

std::string ReplaysFolder(const UserRecords& records) {
    return InFolder(records.folder, ReplaysName);
}

std::string LocalDate() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    char text[32] = "1970-01-01T00:00:00";
    if (local != nullptr) {
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", local);
    }
    return text;
}

void LoadUserRecords(UserRecords* records) {
    *records = {};
    records->folder = UserDataDir();
    if (records->folder.empty()) {
        return;
    }
    records->history = InFolder(records->folder, HistoryName);
    ReadHistory(records);
}

bool AddGameRecord(UserRecords* records, const GameRecord& game) {
    records->lastGame = game;
    // A game quit has no replay kept.
    records->lastUnsaved = !game.quit;
    return WriteHistoryWith(records, game);
}

std::string SaveLastReplay(UserRecords* records, const std::string& replay) {
    if (records->folder.empty()) {
        ReportUserFileProblem("no folder for your replays is known (set HOME)");
        return "";
    }
    const std::string folder = ReplaysFolder(*records);
    if (!MakeUserDir(folder)) {
        return "";
    }
    GameRecord game = records->lastGame;
    const std::string name = ReplayFileName(game);
    const std::string stem = name.substr(0, name.size() - 7);  // without ".replay"
    const std::string path = WriteNewUserFile(InFolder(folder, stem), ".replay", replay);
    if (path.empty()) {
        return "";
    }
    game.replay = path.substr(folder.size() + 1);
    records->lastGame = game;
    records->lastUnsaved = false;
    // The replay is saved even when the history cannot say so.
    WriteHistoryWith(records, game);
    return path;
}
