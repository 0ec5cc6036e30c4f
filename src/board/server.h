// The board's HTTP server: the routes, the refusals and the limits that let
// it face the internet.
#pragma once

#include <string>

struct BoardOptions {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0: any free port, printed on stdout
    std::string db;
    int requestsPerMinute = 120;  // per address
    int timeoutSeconds = 10;      // reading a request, writing an answer
    int leaseSeconds = 60;        // PostgreSQL: a taken run's time to be judged
    int threads = 8;
};

extern const char* const BoardUsage;

// False with one line on the first bad argument.
bool ParseBoardOptions(int argc, const char* const* argv, BoardOptions* options, bool* help,
                       std::string* error);

// Serves until SIGINT or SIGTERM; the exit status.
int RunBoard(const BoardOptions& options);
