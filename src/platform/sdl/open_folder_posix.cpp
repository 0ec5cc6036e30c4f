/*
 * Starts xdg-open on the folder without waiting for it, and keeps its process id in a small table
 * that the next call goes through first, so that ended children do not stay behind as zombies.
 */
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "platform/sdl/open_folder.h"
#include "platform/sdl/user_files.h"

extern char** environ;

namespace {

// The file managers started and not yet reaped; xdg-open soon ends.
constexpr int MaxStarted = 8;
pid_t started[MaxStarted] = {};

void ReapTheDone() {
    for (pid_t& pid : started) {
        // waitpid gives 0 only while the child still runs; its id or an error both free the slot.
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) != 0) {
            pid = 0;
        }
    }
}

}  // namespace

std::string OpenFolderForPlayer(const std::string& folder) {
    ReapTheDone();
    if (!UserFileExists(folder)) {
        return "No replays folder yet: " + ShownUserPath(folder);
    }
    char program[] = "xdg-open";
    std::string path = folder;
    char* arguments[] = {program, path.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program, nullptr, nullptr, arguments, environ);
    if (error != 0) {
        return std::string("The replays folder cannot be shown: xdg-open: ") + std::strerror(error);
    }
    for (pid_t& slot : started) {
        if (slot == 0) {
            slot = pid;
            break;
        }
    }
    return "";
}
