#include "desktop/user_records.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/sdl/file_read.h"
#include "platform/sdl/user_files.h"

namespace {

#ifdef _WIN32
constexpr char Separator = '\\';
#else
constexpr char Separator = '/';
#endif

constexpr const char* HistoryName = "history.txt";
constexpr const char* ReplaysName = "replays";
// Names tried for a file that is not to replace another.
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

bool WriteHistory(UserRecords* records) {
    if (records->folder.empty() || records->unreadable || !MakeUserDir(records->folder)) {
        return false;
    }
    if (records->broken && !SetBrokenHistoryAside(records)) {
        return false;
    }
    return WriteFileAtomically(records->history, FormatHistory(records->games));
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
    static const char* const TooLarge = "larger than any history this game writes";
    std::vector<uint8_t> bytes;
    const char* problem = nullptr;
    std::string error;
    if (ReadWholeFile(records->history.c_str(), MaxHistoryBytes, TooLarge, &bytes, &problem)) {
        if (ParseHistory(std::string(bytes.begin(), bytes.end()), &records->games, &error)) {
            return;
        }
    } else if (problem == NoSuchFile) {
        return;
    } else if (problem != TooLarge) {
        // Not to be written over while it cannot be read.
        std::fprintf(stderr, "pyroskip: cannot read your records %s: %s\n",
                     records->history.c_str(), problem);
        records->unreadable = true;
        return;
    } else {
        error = problem;
    }
    std::fprintf(stderr,
                 "pyroskip: your records %s: %s; they start afresh, and the file is set aside "
                 "as %s.broken when a game is finished\n",
                 records->history.c_str(), error.c_str(), HistoryName);
    records->games.clear();
    records->broken = true;
}

void AddGameRecord(UserRecords* records, const GameRecord& game) {
    records->games.push_back(game);
    // A game quit has no replay kept.
    records->lastUnsaved = !game.quit;
    WriteHistory(records);
}

std::string SaveLastReplay(UserRecords* records, const std::string& replay) {
    if (records->folder.empty()) {
        std::fprintf(stderr, "pyroskip: no folder for your replays is known (set HOME)\n");
        return "";
    }
    const std::string folder = ReplaysFolder(*records);
    if (!MakeUserDir(folder)) {
        return "";
    }
    GameRecord& game = records->games.back();
    std::string name = ReplayFileName(game);
    const std::string stem = name.substr(0, name.size() - 7);  // without ".replay"
    const std::string path = FreeName(InFolder(folder, stem), ".replay");
    if (path.empty()) {
        std::fprintf(stderr, "pyroskip: %s: every name like it is taken\n",
                     InFolder(folder, name).c_str());
        return "";
    }
    if (!WriteFileAtomically(path, replay)) {
        return "";
    }
    game.replay = path.substr(folder.size() + 1);
    records->lastUnsaved = false;
    WriteHistory(records);
    return path;
}
