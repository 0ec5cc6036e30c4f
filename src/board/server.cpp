/*
 * Turns command-line options into a running HTTP service that takes game replays and shows the
 * ranked runs. A POST to /runs passes the per-address limit, a check of the name, a cheap read of
 * the replay and then SubmitRun, which gives back a listed run or a refusal; the GET routes read
 * from the store. The pool's threads share one BoardStore and one RateLimit, both owned by
 * RunBoard and declared before the server so that they outlive it. Signals are blocked before a
 * thread is started, and the helper threads are joined before the store is closed.
 */
#include "board/server.h"

#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "board/judge.h"
#include "board/store.h"
#include "board/text.h"
#include "replay/daily.h"

// The header's extern declaration gives this constant external linkage; without it a const at
// namespace scope would be private to this file. The defaults in the text repeat those in
// BoardOptions and have to be changed together with them.
const char* const BoardUsage =
    "usage: pyroskip-board --db FILE|postgresql://... [--listen HOST:PORT]\n"
    "                      [--rate N] [--timeout SECONDS] [--lease SECONDS] [--threads N]\n"
    "Keeps the boards of Pyroskip's runs, each played through before it is listed.\n"
    "  --listen HOST:PORT  where to answer (default 127.0.0.1:8080; port 0: any free\n"
    "                      port, printed on stdout)\n"
    "  --db DB             an SQLite file, or a PostgreSQL URI that several servers share\n"
    "  --rate N            requests a minute from one address (default 120)\n"
    "  --timeout SECONDS   for reading a request and writing an answer (default 10)\n"
    "  --lease SECONDS     PostgreSQL: how long a server may take judging a run before\n"
    "                      another takes it (default 60)\n"
    "  --threads N         requests answered at once (default 8)\n";

namespace {

// The most runs a JSON board holds. The HTML page shows all boards at once and so takes fewer of
// each.
constexpr int BoardLength = 100;
constexpr int PageBoardLength = 20;
// A run nobody is waiting for (its server died) is taken after this long.
constexpr int OrphanSeconds = 2;

// A PostgreSQL URI with a password in it: "user:secret@" before the host, or
// a password parameter.
bool UriHoldsPassword(const std::string& db) {
    const size_t scheme = db.find("://");
    if (scheme == std::string::npos) {
        return false;
    }
    const size_t hostEnd = db.find_first_of("/?", scheme + 3);
    const std::string authority = db.substr(
        scheme + 3, hostEnd == std::string::npos ? std::string::npos : hostEnd - scheme - 3);
    // A colon counts only before the last '@', since one after it introduces the port:
    // "user@host:5432" holds no password, "user:secret@host" does.
    const size_t at = authority.rfind('@');
    if (at != std::string::npos && authority.substr(0, at).find(':') != std::string::npos) {
        return true;
    }
    // The leading '?' or '&' ties the match to the start of a parameter's name, whether it is the
    // first parameter or a later one.
    const size_t query = db.find('?');
    return query != std::string::npos && (db.find("?password=", query) != std::string::npos ||
                                          db.find("&password=", query) != std::string::npos);
}

// Takes a decimal number that fills the whole text and lies in low..high. On false, *value keeps
// what it had, so an option's default survives a bad argument.
bool ParseNumber(const char* text, int low, int high, int* value) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise look like one of this call's.
    errno = 0;
    const long number = std::strtol(text, &end, 10);
    // "80x" fails because end stops at the 'x'; an empty text fails by its first character. The
    // range is checked while the number is still a long, before it is narrowed to int.
    if (*text == '\0' || *end != '\0' || errno != 0 || number < low || number > high) {
        return false;
    }
    *value = static_cast<int>(number);
    return true;
}

// ---- Per-address limit: a bucket of `perMinute` requests, refilled evenly.
struct Bucket {
    // Fractional, so that the refill of a few milliseconds is not lost to rounding.
    double tokens;
    std::chrono::steady_clock::time_point last;
};

// One lock guards all buckets. perMinute is both a bucket's capacity and what flows into it in a
// minute, so a quiet address can send that many requests in one burst.
struct RateLimit {
    std::mutex lock;
    std::map<std::string, Bucket> buckets;
    double perMinute;
};

// Takes one token from the address's bucket, or returns false when there is less than one. At 120
// a minute two tokens flow in each second: a bucket left at 0.5 holds 1.0 after a quarter of a
// second and lets one request through.
bool Allow(RateLimit* limit, const std::string& address) {
    const auto now = std::chrono::steady_clock::now();
    const std::lock_guard<std::mutex> lock(limit->lock);
    // Done before the lookup, so that the reference taken below cannot be to an erased entry. An
    // unknown address starts with a full bucket, so dropping one that would be full by now changes
    // no answer; the others have to stay.
    if (limit->buckets.size() > 100000) {
        // Many addresses: forget the ones that would be full again.
        for (auto i = limit->buckets.begin(); i != limit->buckets.end();) {
            const double minutes = std::chrono::duration<double>(now - i->second.last).count() / 60;
            i = minutes * limit->perMinute + i->second.tokens >= limit->perMinute
                    ? limit->buckets.erase(i)
                    : std::next(i);
        }
    }
    auto found = limit->buckets.find(address);
    if (found == limit->buckets.end()) {
        found = limit->buckets.emplace(address, Bucket{limit->perMinute, now}).first;
    }
    Bucket& bucket = found->second;
    const double minutes = std::chrono::duration<double>(now - bucket.last).count() / 60;
    // The refill is worked out from the time passed, with no timer. The cap keeps an address from
    // saving up more than a minute's worth.
    bucket.tokens = std::min(limit->perMinute, bucket.tokens + minutes * limit->perMinute);
    // Moved on even when the request is refused, because the time up to now has already been
    // turned into tokens and must not be counted twice.
    bucket.last = now;
    if (bucket.tokens < 1) {
        return false;
    }
    bucket.tokens -= 1;
    return true;
}

// The game's page, served from anywhere, sends runs and reads the boards:
// those answers, refusals included, may be read by any origin. They hold
// nothing that is not public, and no request carries credentials.
void AnyOrigin(httplib::Response& res) {
    res.set_header("Access-Control-Allow-Origin", "*");
}

void Answer(httplib::Response& res, int status, const std::string& json) {
    res.status = status;
    res.set_content(json, "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& reason) {
    Answer(res, status, RefusalJson(status, reason));
}

// A board without runs gives an empty array and not a refusal: {"board":"level/3","runs":[]}.
std::string BoardJson(const std::string& board, const std::vector<BoardRun>& runs) {
    std::string json = "{\"board\":" + JsonString(board) + ",\"runs\":[";
    for (size_t i = 0; i < runs.size(); ++i) {
        json += (i == 0 ? "" : ",") + RunJson(runs[i]);
    }
    return json + "]}\n";
}

// "daily/" and "level/" are both six characters long, so the same offset cuts either prefix; a
// board kind with a prefix of another length would need its own case.
std::string BoardTitle(const std::string& board) {
    return board.compare(0, 6, "daily/") == 0 ? "Daily challenge " + board.substr(6)
                                              : "Level " + board.substr(6);
}

// The game runs at 60 frames a second: 1234 frames become "20.6".
std::string Seconds(int64_t frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(frames) / 60);
    return text;
}

// Builds the whole page in memory, with one query for the names of the boards and one more for
// each board. Players' names go through HtmlText because they are free text that may hold markup
// characters.
std::string Page(BoardStore* store) {
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<title>Pyroskip boards</title></head><body>\n<h1>Pyroskip boards</h1>\n"
        "<p>Every run here was played through by this server from its replay.</p>\n";
    const std::vector<std::string> boards = ListBoards(store);
    if (boards.empty()) {
        html += "<p>No runs yet.</p>\n";
    }
    for (const std::string& board : boards) {
        html += "<h2>" + HtmlText(BoardTitle(board)) +
                "</h2>\n<table>\n"
                "<tr><th>#</th><th>Name</th><th>Outcome</th><th>Hits</th><th>Seconds</th>"
                "<th>Replay</th></tr>\n";
        for (const BoardRun& run : ListBoard(store, board, PageBoardLength)) {
            const std::string id = std::to_string(run.id);
            html += "<tr><td>" + std::to_string(run.rank) + "</td><td>" + HtmlText(run.name) +
                    "</td><td>" + (run.won ? "cleared" : "lost") + "</td><td>" +
                    std::to_string(run.hits) + "</td><td>" + Seconds(run.lasted) +
                    "</td><td><a href=\"/runs/" + id + "/replay\">run-" + id +
                    ".replay</a></td></tr>\n";
        }
        html += "</table>\n";
    }
    return html + "</body></html>\n";
}

// The checks run from cheap to costly: the name, then the replay's own contents, and only then
// SubmitRun, which may play the game through. SubmitRun returns once there is a verdict or it has
// given up waiting, so this pool thread is busy until then.
void PostRun(BoardStore* store, const httplib::Request& req, httplib::Response& res) {
    Refusal refusal{0, ""};
    const std::string name = req.get_param_value("name");
    if (!CheckPlayerName(name, &refusal)) {
        Refuse(res, refusal.status, refusal.reason);
        return;
    }
    Replay replay;
    BoardRun run{};
    if (!ReadSubmission(req.body, &replay, &run, &refusal)) {
        Refuse(res, refusal.status, refusal.reason);
        return;
    }
    run.name = name;
    SubmitAnswer answer{0, false, {}, ""};
    SubmitRun(store, req.body, replay, run, &answer);
    // The store decides the status of both outcomes, so a refusal here may be about the replay or
    // about a wait that took too long.
    if (!answer.listed) {
        Refuse(res, answer.status, answer.reason);
        return;
    }
    Answer(res, answer.status, RunJson(answer.run) + "\n");
}

// How the signal thread reaches the server that RunBoard holds on its stack. It is null unless
// that server exists and is bound.
std::atomic<httplib::Server*> serving{nullptr};

// Ends the server on SIGINT or SIGTERM, which only this thread takes.
void WaitForSignal(sigset_t signals) {
    int signal = 0;
    sigwait(&signals, &signal);
    if (httplib::Server* server = serving.load()) {
        server->stop();
    }
}

// Takes over runs whose server went away before it gave a verdict. The inner loop works off a
// backlog without pausing and looks at `running` between runs, so a shutdown waits for at most the
// run in hand and one sleep.
void JudgeOrphans(BoardStore* store, const std::atomic<bool>* running) {
    while (running->load()) {
        try {
            while (running->load() && JudgeWaitingRun(store, OrphanSeconds)) {
            }
        } catch (const std::exception& e) {
            // A database that is down for a while must not end this thread: the error is logged
            // and the next round tries again.
            std::fprintf(stderr, "pyroskip-board: %s\n", e.what());
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
}

}  // namespace

// Reads the arguments left to right; an option given twice keeps its last value. --help does not
// end the reading, so a bad argument after it still returns false, but it does lift the need for
// --db.
bool ParseBoardOptions(int argc, const char* const* argv, BoardOptions* options, bool* help,
                       std::string* error) {
    *help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--help" || name == "-h") {
            *help = true;
            continue;
        }
        // The name is checked before the value, so that an unknown option at the end of the line
        // is reported as unknown and not as lacking a value.
        if (name != "--listen" && name != "--db" && name != "--rate" && name != "--timeout" &&
            name != "--lease" && name != "--threads") {
            *error = "unknown option '" + name + "'";
            return false;
        }
        if (i + 1 >= argc || argv[i + 1][0] == '\0') {
            *error = "option " + name + " needs a value";
            return false;
        }
        const char* value = argv[++i];
        if (name == "--listen") {
            const char* colon = std::strrchr(value, ':');
            if (colon == nullptr || colon == value ||
                !ParseNumber(colon + 1, 0, 65535, &options->port)) {
                *error = "--listen needs HOST:PORT, not '" + std::string(value) + "'";
                return false;
            }
            options->host.assign(value, colon);
        } else if (name == "--db") {
            if (UriHoldsPassword(value)) {
                *error =
                    "--db: a password in the URI is seen by every user of the machine; "
                    "put it in ~/.pgpass or PGPASSWORD instead";
                return false;
            }
            options->db = value;
        } else {
            // The last branch takes whatever name is left, so an option added to the list of known
            // names above also needs its own case here, or its value would land in threads.
            int* field = name == "--rate"      ? &options->requestsPerMinute
                         : name == "--timeout" ? &options->timeoutSeconds
                         : name == "--lease"   ? &options->leaseSeconds
                                               : &options->threads;
            if (!ParseNumber(value, 1, 1000000, field)) {
                *error = name + " needs a number from 1 to 1000000, not '" + value + "'";
                return false;
            }
        }
    }
    if (!*help && options->db.empty()) {
        *error = "--db FILE or --db postgresql://... is needed";
        return false;
    }
    return true;
}

// Returns 2 when the store cannot be opened, the address cannot be bound or listening fails, and 0
// when the server was stopped.
int RunBoard(const BoardOptions& options) {
    // Only the signal thread takes these; the others inherit the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Has to come before OpenStore and the thread pool: a thread started earlier would have the
    // signals unblocked, and one delivered there would end the process instead of waking sigwait.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a client that has hung up then fails with an error instead of ending the process.
    signal(SIGPIPE, SIG_IGN);

    BoardStore store{};
    std::string error;
    if (!OpenStore(options.db, options.leaseSeconds, &store, &error)) {
        std::fprintf(stderr, "pyroskip-board: %s\n", error.c_str());
        return 2;
    }
    RateLimit limit;
    limit.perMinute = options.requestsPerMinute;

    httplib::Server server;
    const int threads = options.threads;
    // The library takes ownership of the pool and deletes it. The count is captured by value, as
    // the factory is called later, when listening starts.
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // The library answers a larger body with 413, which the error handler below words.
    server.set_payload_max_length(MaxSubmissionBytes);
    server.set_read_timeout(options.timeoutSeconds, 0);
    server.set_write_timeout(options.timeoutSeconds, 0);
    // A connection kept open holds one of the pool's threads even while idle, so the wait for its
    // next request is kept short.
    server.set_keep_alive_timeout(5);
    // Runs before a route is looked up, so requests for pages that do not exist use up tokens as
    // well. Handled ends the request here.
    server.set_pre_routing_handler([&limit](const httplib::Request& req, httplib::Response& res) {
        if (!Allow(&limit, req.remote_addr)) {
            Refuse(res, 429, "too many requests from this address: wait a minute");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // What the library refuses itself (too large, no such route, a bad
    // request line) gets the same one line of JSON.
    const httplib::Server::HandlerWithResponse errors = [](const httplib::Request&,
                                                           httplib::Response& res) {
        // The library calls this for the refusals of the routes too. They already have a body, and
        // writing over it would turn "no such run" or "the levels are 1 to 5" into a general
        // reason.
        if (!res.body.empty()) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        const std::string reason = res.status == 413   ? "larger than 1 MiB"
                                   : res.status == 404 ? "no such page"
                                                       : "refused";
        Refuse(res, res.status, reason);
        return httplib::Server::HandlerResponse::Handled;
    };
    server.set_error_handler(errors);
    // Store errors arrive here as exceptions. Their text goes to stderr, while the client gets a
    // fixed sentence and a 503.
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr thrown) {
            std::string what = "unknown";
            try {
                std::rethrow_exception(thrown);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            std::fprintf(stderr, "pyroskip-board: %s\n", what.c_str());
            Refuse(res, 503, "the board cannot answer now: try again later");
        });

    server.Post("/runs", [&store](const httplib::Request& req, httplib::Response& res) {
        AnyOrigin(res);
        PostRun(&store, req, res);
    });
    server.Get(R"(/boards/level/(\d{1,2}))",
               [&store](const httplib::Request& req, httplib::Response& res) {
                   AnyOrigin(res);
                   int level = 0;
                   // The pattern lets 0 to 99 through, so that a number outside 1 to 5 gets this
                   // reason and not the general "no such page".
                   if (!ParseNumber(req.matches[1].str().c_str(), 1, 5, &level)) {
                       Refuse(res, 404, "the levels are 1 to 5");
                       return;
                   }
                   // Built from the parsed number and not from the path, so that "05" finds the
                   // board "level/5".
                   const std::string board = "level/" + std::to_string(level);
                   Answer(res, 200, BoardJson(board, ListBoard(&store, board, BoardLength)));
               });
    server.Get(R"(/boards/daily/([0-9-]{1,12}))",
               [&store](const httplib::Request& req, httplib::Response& res) {
                   AnyOrigin(res);
                   const std::string date = req.matches[1].str();
                   // The pattern limits characters and length only; whether they form a date is
                   // decided here.
                   if (!IsDailyDate(date)) {
                       Refuse(res, 404, "a daily board is named by its date, YYYY-MM-DD");
                       return;
                   }
                   const std::string board = "daily/" + date;
                   Answer(res, 200, BoardJson(board, ListBoard(&store, board, BoardLength)));
               });
    server.Get(R"(/runs/(\d{1,18})/replay)", [&store](const httplib::Request& req,
                                                      httplib::Response& res) {
        const std::string id = req.matches[1].str();
        std::string replay;
        // The route allows at most 18 digits, which fit in 64 bits, so stoll cannot go out of
        // range.
        if (!ReadListedReplay(&store, std::stoll(id), &replay)) {
            Refuse(res, 404, "no listed run " + id);
            return;
        }
        res.set_header("Content-Disposition", "attachment; filename=\"run-" + id + ".replay\"");
        res.set_content(replay, "text/plain; charset=utf-8");
    });
    server.Get("/", [&store](const httplib::Request&, httplib::Response& res) {
        res.set_content(Page(&store), "text/html; charset=utf-8");
    });

    int port = options.port;
    // With port 0 the system picks the port, and the one it picked is what gets printed. Failure
    // of either call ends up as -1.
    if (port == 0) {
        port = server.bind_to_any_port(options.host);
    } else if (!server.bind_to_port(options.host, port)) {
        port = -1;
    }
    if (port < 0) {
        std::fprintf(stderr, "pyroskip-board: cannot listen on %s:%d\n", options.host.c_str(),
                     options.port);
        CloseStore(&store);
        return 2;
    }
    std::printf("pyroskip-board: listening on http://%s:%d\n", options.host.c_str(), port);
    // Stdout may be a pipe, where the line would sit in the buffer while a program waits to learn
    // the port.
    std::fflush(stdout);

    // Set before the signal thread starts; a signal taken while this was null would be used up
    // without stopping anything.
    serving = &server;
    std::thread signalThread(WaitForSignal, signals);
    std::atomic<bool> running{true};
    std::thread orphans;
    // SQLite runs are judged within their request and none is left waiting, so there is nothing
    // for this thread to take.
    if (store.kind == StoreKind::Postgres) {
        orphans = std::thread(JudgeOrphans, &store, &running);
    }
    // Blocks until stop() is called or listening fails.
    const bool ok = server.listen_after_bind();
    // The orphan thread uses the store, so it has to be told to end and be joined before
    // CloseStore.
    running = false;
    if (orphans.joinable()) {
        orphans.join();
    }
    // The signal thread waits for a signal that may never come: send it one.
    pthread_kill(signalThread.native_handle(), SIGTERM);
    signalThread.join();
    // Cleared after the join, since the signal thread may still call stop() through it when woken
    // by the signal sent above.
    serving = nullptr;
    CloseStore(&store);
    return ok ? 0 : 2;
}
