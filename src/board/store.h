// Where the board keeps its runs: one SQLite file, or a PostgreSQL database
// that several servers share. Every statement binds its values.
//
// With PostgreSQL a submitted run first waits in the table; whoever takes it
// with SELECT ... FOR UPDATE SKIP LOCKED plays it and writes its verdict in
// the same transaction, so no run is judged twice. A server that dies
// mid-way loses its connection and with it the lock: the run waits again
// and another server takes it. A server that hangs is cut off after the
// lease (idle_in_transaction_session_timeout).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/judge.h"

struct sqlite3;

enum class StoreKind { Sqlite, Postgres };

struct BoardStore {
    StoreKind kind;
    std::string target;  // the file, or the PostgreSQL URI
    sqlite3* sqlite;
    int leaseSeconds;
};

// What a submission came to: listed (201, or 200 when the same replay was
// listed before) or refused.
struct SubmitAnswer {
    int status;
    bool listed;
    BoardRun run;
    std::string reason;
};

bool OpenStore(const std::string& db, int leaseSeconds, BoardStore* store, std::string* error);
void CloseStore(BoardStore* store);

// The run's replay has been read (ReadSubmission); `run` has its hash and
// name. Waits for the verdict, whoever gives it.
void SubmitRun(BoardStore* store, const std::string& body, const Replay& replay,
               const BoardRun& run, SubmitAnswer* answer);

// Takes one run that has waited longer than `ageSeconds` and judges it; false
// when there was none. PostgreSQL only.
bool JudgeWaitingRun(BoardStore* store, int ageSeconds);

// A board's runs in rank order, at most `limit`.
std::vector<BoardRun> ListBoard(BoardStore* store, const std::string& board, int limit);
// The boards that have runs: the levels', then the days', newest first.
std::vector<std::string> ListBoards(BoardStore* store);
// A listed run's replay; false when there is none.
bool ReadListedReplay(BoardStore* store, int64_t id, std::string* replay);
