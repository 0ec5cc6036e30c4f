// Sending a replay to a board (pyroskip-board). Only the runner built for
// Linux has an HTTP client; the others answer that sending is not there.
#pragma once

#include <string>

struct SubmitAnswer {
    int status;        // the HTTP status, 0 when no answer came
    std::string body;  // one line of JSON
};

// Whether this build can send at all.
bool SubmitAvailable();

// POSTs `replay` to URL/runs?name=NAME. False with one line in `error` when
// no answer came (a bad URL, no connection, a timeout).
bool SubmitReplay(const std::string& url, const std::string& name, const std::string& replay,
                  SubmitAnswer* answer, std::string* error);
