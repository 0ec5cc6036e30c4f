// The board's tests run the real programs: pyroskip-board on a free port of
// localhost, PostgreSQL from Debian's packages as an unprivileged user, and
// replays recorded by pyroskip-sim from scripts.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../runner_fixture.h"
#include "board/judge.h"
#include "replay/replay_file.h"

// A file that cannot be opened reads as empty, so WaitForText can poll a log its program has not
// created yet.
inline std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline void WriteWhole(const std::string& path, const std::string& text) {
    // The stream is a temporary, closed at the end of this statement, so a program started next
    // reads the whole text.
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string TemporaryFolder() {
    // An array and not a pointer to a literal, because mkdtemp writes the final name over the X's.
    char pattern[] = "/tmp/pyroskip-board-test.XXXXXX";
    const char* made = mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    return made == nullptr ? "/tmp" : made;
}

// Starts argv; its stdout and stderr go to files.
inline pid_t Spawn(const std::vector<std::string>& args, const std::string& out,
                   const std::string& err) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen(out.c_str(), "w", stdout);
        std::freopen(err.c_str(), "w", stderr);
        std::vector<char*> argv;
        for (const std::string& a : args) {
            // The pointers borrow from `args`, which outlives them: the child either becomes the
            // new program or exits below.
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        // execv does not search PATH, so the first argument has to be a path to the program.
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit ends the forked copy without running the test
        // program's exit handlers; 127 is the shell's status for a command not found.
        _exit(127);
    }
    return pid;
}

inline int WaitFor(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A death by signal is kept apart from a normal exit: SIGKILL, 9, gives 137, so a crash cannot
    // pass for status 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline int RunProgram(const std::vector<std::string>& args, const std::string& out = "/dev/null",
                      const std::string& err = "/dev/null") {
    return WaitFor(Spawn(args, out, err));
}

// Waits until `path` holds `text`, for at most `seconds`.
inline bool WaitForText(const std::string& path, const std::string& text, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (ReadWhole(path).find(text) != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// A script's run recorded as a replay: with `daily` the day's seeds.
inline std::string RecordReplay(const std::string& folder, const std::string& name,
                                const std::string& script, uint32_t seed,
                                const std::string& daily = "") {
    const std::string scriptPath = folder + "/" + name + ".txt";
    const std::string replayPath = folder + "/" + name + ".replay";
    WriteWhole(scriptPath, script);
    std::vector<std::string> args = {PYROSKIP_SIM, "--input", scriptPath, "--record", replayPath};
    // `seed` is ignored when a day is given.
    if (daily.empty()) {
        args.insert(args.end(), {"--seed", std::to_string(seed)});
    } else {
        args.insert(args.end(), {"--daily", daily});
    }
    EXPECT_EQ(RunProgram(args), 0) << name;
    return ReadWhole(replayPath);
}

// Changes the first occurrence only. A missing `from` fails the test, so an edit that no longer
// matches the replay is not passed over in silence.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A server of the test's own, on a free port.
struct BoardServer {
    pid_t pid = -1;
    int port = 0;
    std::string err;

    void Start(const std::string& folder, const std::string& db,
               const std::vector<std::string>& extra = {}) {
        // Numbers the logs, so that servers sharing a folder do not write over each other's.
        static int count = 0;
        const std::string out = folder + "/board" + std::to_string(++count) + ".out";
        err = folder + "/board" + std::to_string(count) + ".err";
        std::vector<std::string> args = {PYROSKIP_BOARD, "--listen", "127.0.0.1:0", "--db", db,
                                         "--rate",       "100000"};
        // Added last, so a test's own --rate comes after the high one above and takes its place.
        args.insert(args.end(), extra.begin(), extra.end());
        pid = Spawn(args, out, err);
        // The port can be read only once this line is out. On failure the assertion leaves Start
        // with `pid` set, and the destructor still ends the process.
        ASSERT_TRUE(WaitForText(out, "listening on", 10)) << ReadWhole(err);
        const std::string line = ReadWhole(out);
        // Port 0 let the system choose; the number after the last colon is what it chose.
        port = std::atoi(line.substr(line.rfind(':') + 1).c_str());
    }
    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(60, 0);
        return client;
    }
    void Stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            // A server must end cleanly on SIGTERM. Clearing `pid` afterwards keeps the destructor
            // from signalling a process that is already reaped.
            EXPECT_EQ(WaitFor(pid), 0) << ReadWhole(err);
            pid = -1;
        }
    }
    // For tests that leave before Stop: no status is checked, but the process is killed and
    // reaped.
    ~BoardServer() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            WaitFor(pid);
        }
    }
};

// PostgreSQL in a folder of the test's, run by `nobody`, on a Unix socket.
struct Postgres {
    std::string folder;
    pid_t pid = -1;
    bool Start() {
        const std::string bin = "/usr/lib/postgresql/15/bin/";
        if (access((bin + "initdb").c_str(), X_OK) != 0) {
            return false;
        }
        folder = TemporaryFolder();
        // mkdtemp gives the folder to its creator alone, so `nobody` (65534 on Debian) must own it
        // before initdb can write there. This needs root, as runuser does.
        if (chown(folder.c_str(), 65534, 65534) != 0) {
            return false;
        }
        const std::vector<std::string> as = {"/usr/sbin/runuser", "-u", "nobody", "--"};
        std::vector<std::string> init = as;
        // initdb refuses to run as root, hence runuser. With "trust", psql and the boards connect
        // as `nobody` without a password, whichever user runs them.
        init.insert(init.end(), {bin + "initdb", "-D", folder + "/data", "-A", "trust", "-U",
                                 "nobody", "--no-sync"});
        if (RunProgram(init) != 0) {
            return false;
        }
        std::vector<std::string> serve = as;
        // An empty listen_addresses turns TCP off and -k puts the socket in the folder, so no port
        // can clash. The data need not outlive a crash, so fsync is off.
        serve.insert(serve.end(),
                     {bin + "postgres", "-D", folder + "/data", "-k", folder, "-c",
                      "listen_addresses=", "-c", "fsync=off", "-c", "max_connections=200"});
        pid = Spawn(serve, "/dev/null", folder + "/log");
        return WaitForText(folder + "/log", "ready to accept connections", 30);
    }
    std::string Uri(const std::string& database) const {
        // A host that starts with a slash is the folder of the Unix socket.
        return "postgresql://nobody@/" + database + "?host=" + folder;
    }
    // psql's answer to one statement, unaligned, no headers.
    std::string Sql(const std::string& database, const std::string& statement) const {
        const std::string out = folder + "/psql.out";
        // The exit status is not looked at: a statement that fails gives an empty answer. The
        // output file is shared, so calls must not overlap.
        RunProgram({"/usr/bin/psql", "-X", "-A", "-t", "-d", Uri(database), "-c", statement}, out);
        std::string text = ReadWhole(out);
        while (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        return text;
    }
    ~Postgres() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            WaitFor(pid);
        }
    }
};
