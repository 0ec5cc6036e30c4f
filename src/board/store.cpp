/*
 * Keeps runs in one table, in SQLite or PostgreSQL, with store->kind choosing the path. With
 * SQLite, a new replay is judged within its request and a row is written if it is accepted; one
 * connection is shared under sqliteLock. With PostgreSQL, the row goes in first as 'waiting', a
 * server locks and judges it and commits 'listed' or 'refused', and the sender polls for that
 * verdict; each thread has its own connection. The hash is unique in both, so a replay sent twice
 * meets its first row. OpenStore has to succeed before the other calls.
 */
#include "board/store.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <pqxx/pqxx>
#include <stdexcept>
#include <thread>

#include "replay/daily.h"

namespace {

// Runs are listed, refused (PostgreSQL keeps the verdict, not the file) or
// waiting for a server to take them.
constexpr const char* SqliteSchema =
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE IF NOT EXISTS runs ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, hash TEXT NOT NULL UNIQUE, name TEXT NOT NULL,"
    " replay BLOB NOT NULL, state TEXT NOT NULL, status INTEGER NOT NULL DEFAULT 0,"
    " reason TEXT NOT NULL DEFAULT '', board TEXT NOT NULL DEFAULT '',"
    " daily TEXT NOT NULL DEFAULT '', version TEXT NOT NULL DEFAULT '',"
    " level INTEGER NOT NULL DEFAULT 0, won INTEGER NOT NULL DEFAULT 0,"
    " hits INTEGER NOT NULL DEFAULT 0, lasted INTEGER NOT NULL DEFAULT 0,"
    " end_frame INTEGER NOT NULL DEFAULT 0, frames INTEGER NOT NULL DEFAULT 0,"
    " verifications INTEGER NOT NULL DEFAULT 0,"
    " submitted TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);"
    "CREATE INDEX IF NOT EXISTS runs_rank ON runs (board, won DESC, hits, lasted DESC, id);";

// The same columns as in SQLite, with 64-bit types spelled out. The partial indexes leave out rows
// their queries never ask for: ranking reads listed runs, and the search for a run to judge reads
// waiting ones.
constexpr const char* PostgresSchema =
    "CREATE TABLE IF NOT EXISTS runs ("
    " id BIGSERIAL PRIMARY KEY, hash TEXT NOT NULL UNIQUE, name TEXT NOT NULL,"
    " replay BYTEA NOT NULL, state TEXT NOT NULL, status INTEGER NOT NULL DEFAULT 0,"
    " reason TEXT NOT NULL DEFAULT '', board TEXT NOT NULL DEFAULT '',"
    " daily TEXT NOT NULL DEFAULT '', version TEXT NOT NULL DEFAULT '',"
    " level INTEGER NOT NULL DEFAULT 0, won INTEGER NOT NULL DEFAULT 0,"
    " hits INTEGER NOT NULL DEFAULT 0, lasted BIGINT NOT NULL DEFAULT 0,"
    " end_frame BIGINT NOT NULL DEFAULT 0, frames BIGINT NOT NULL DEFAULT 0,"
    " verifications INTEGER NOT NULL DEFAULT 0,"
    " submitted TIMESTAMPTZ NOT NULL DEFAULT now());"
    "CREATE INDEX IF NOT EXISTS runs_rank ON runs (board, won DESC, hits, lasted DESC, id)"
    " WHERE state = 'listed';"
    "CREATE INDEX IF NOT EXISTS runs_waiting ON runs (id) WHERE state = 'waiting';";

// SqliteRun and PostgresRun read these by position, so a change of order or a new column has to be
// made in both as well.
constexpr const char* RunColumns =
    "id, hash, name, board, daily, version, level, won, hits, lasted, end_frame, frames";

// Runs ahead of one on its board: cleared first, then fewest hits, then the
// longest game, then the earliest sent.
constexpr const char* RankQuery =
    "SELECT COUNT(*) + 1 FROM runs WHERE state = 'listed' AND board = $1 AND"
    " (won > $2 OR (won = $2 AND (hits < $3 OR (hits = $3 AND"
    " (lasted > $4 OR (lasted = $4 AND id < $5))))))";

// The order has to say the same as RankQuery: ListBoard numbers the rows by their place in it,
// while a single run's rank is counted with RankQuery.
constexpr const char* BoardQuery =
    " FROM runs WHERE state = 'listed' AND board = $1"
    " ORDER BY won DESC, hits, lasted DESC, id LIMIT $2";

constexpr const char* BoardsQuery = "SELECT DISTINCT board FROM runs WHERE state = 'listed'";

// ---- SQLite ------------------------------------------------------------------
// One connection, one statement at a time.
std::mutex sqliteLock;

// Owns a prepared statement and finalizes it at the end of its scope. Copying is ruled out because
// two owners would finalize the same statement twice. It is declared after the lock in its
// callers, so it is finalized while the lock is still held.
struct Statement {
    sqlite3_stmt* statement = nullptr;
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

// SQLite treats $1 as a name and numbers names by first appearance, so the index equals the digit
// only while a query first mentions $1, $2 and so on in rising order. SQLITE_TRANSIENT makes
// SQLite copy the text, so the string may go away before the step.
void Bind(sqlite3_stmt* s, int index, const std::string& text) {
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void Bind(sqlite3_stmt* s, int index, int64_t value) {
    sqlite3_bind_int64(s, index, value);
}

// A NULL column becomes an empty string, since a std::string must not be built from a null
// pointer.
std::string Text(sqlite3_stmt* s, int column) {
    const unsigned char* text = sqlite3_column_text(s, column);
    return text == nullptr ? "" : reinterpret_cast<const char*>(text);
}

// Expects the statement to stand on a row selected with RunColumns. The rank is not a column and
// stays 0 until the caller sets it.
BoardRun SqliteRun(sqlite3_stmt* s) {
    BoardRun run{};
    run.id = sqlite3_column_int64(s, 0);
    run.hash = Text(s, 1);
    run.name = Text(s, 2);
    run.board = Text(s, 3);
    run.daily = Text(s, 4);
    run.gameVersion = Text(s, 5);
    run.level = sqlite3_column_int(s, 6);
    run.won = sqlite3_column_int(s, 7) != 0;
    run.hits = sqlite3_column_int(s, 8);
    run.lasted = sqlite3_column_int64(s, 9);
    run.endFrame = sqlite3_column_int64(s, 10);
    run.frames = sqlite3_column_int64(s, 11);
    return run;
}

// For statements where both a row and no row are fine; other results, such as a file that stays
// locked, become an exception.
void Step(sqlite3* db, sqlite3_stmt* s) {
    const int result = sqlite3_step(s);
    if (result != SQLITE_DONE && result != SQLITE_ROW) {
        throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db));
    }
}

// Counts the listed runs that beat this one and adds one, so the best run gets 1. For a cleared
// run with 2 hits, a cleared one with 1 hit is ahead, as is one with 2 hits that lasted longer; a
// lost run never is. The run needs its id, which settles ties.
int64_t SqliteRank(sqlite3* db, const BoardRun& run) {
    Statement s(db, RankQuery);
    Bind(s.statement, 1, run.board);
    Bind(s.statement, 2, int64_t{run.won});
    Bind(s.statement, 3, int64_t{run.hits});
    Bind(s.statement, 4, run.lasted);
    Bind(s.statement, 5, run.id);
    Step(db, s.statement);
    return sqlite3_column_int64(s.statement, 0);
}

// Finds a listed run by its hash and adds its rank. The caller must already hold sqliteLock: it is
// not recursive, so taking it here would deadlock.
bool SqliteListed(sqlite3* db, const std::string& hash, BoardRun* run) {
    Statement s(db, (std::string("SELECT ") + RunColumns +
                     " FROM runs WHERE hash = $1 AND state = 'listed'")
                        .c_str());
    Bind(s.statement, 1, hash);
    if (sqlite3_step(s.statement) != SQLITE_ROW) {
        return false;
    }
    *run = SqliteRun(s.statement);
    run->rank = SqliteRank(db, *run);
    return true;
}

// Refused runs are not kept: sent again, they are read and played again.
void SqliteSubmit(BoardStore* store, const std::string& body, const Replay& replay,
                  const BoardRun& sent, SubmitAnswer* answer) {
    sqlite3* db = store->sqlite;
    {
        const std::lock_guard<std::mutex> lock(sqliteLock);
        // A replay that is already listed is answered from its row without being played. The name
        // it was first sent under stays.
        if (SqliteListed(db, sent.hash, &answer->run)) {
            answer->status = 200;
            answer->listed = true;
            return;
        }
    }
    // Judged without the lock, so that boards can be read while the game is played through. The
    // price is that the same replay may be judged twice at once, which the insert below settles.
    BoardRun run = sent;
    Refusal refusal{0, ""};
    if (!JudgeSubmission(replay, UtcToday(), &run, &refusal)) {
        *answer = {refusal.status, false, run, refusal.reason};
        return;
    }
    // Taken anew for the insert and the read after it, so that sqlite3_changes reports on this
    // insert and not on one from another thread.
    const std::lock_guard<std::mutex> lock(sqliteLock);
    Statement s(db,
                "INSERT OR IGNORE INTO runs (hash, name, replay, state, board, daily, version,"
                " level, won, hits, lasted, end_frame, frames, verifications)"
                " VALUES ($1, $2, $3, 'listed', $4, $5, $6, $7, $8, $9, $10, $11, $12, 1)");
    Bind(s.statement, 1, run.hash);
    Bind(s.statement, 2, run.name);
    // The body is stored as it was sent, and bound as a blob so that its length counts and not a
    // zero byte in it.
    sqlite3_bind_blob(s.statement, 3, body.data(), static_cast<int>(body.size()), SQLITE_TRANSIENT);
    Bind(s.statement, 4, run.board);
    Bind(s.statement, 5, run.daily);
    Bind(s.statement, 6, run.gameVersion);
    Bind(s.statement, 7, int64_t{run.level});
    Bind(s.statement, 8, int64_t{run.won});
    Bind(s.statement, 9, int64_t{run.hits});
    Bind(s.statement, 10, run.lasted);
    Bind(s.statement, 11, run.endFrame);
    Bind(s.statement, 12, run.frames);
    Step(db, s.statement);
    // Zero changes means that another request listed the same hash while this one was judging.
    // Both then answer with the one row: 201 for the request that inserted it, 200 for the other.
    const bool inserted = sqlite3_changes(db) == 1;
    if (!SqliteListed(db, run.hash, &answer->run)) {
        throw std::runtime_error("SQLite: the run just listed is not there");
    }
    answer->status = inserted ? 201 : 200;
    answer->listed = true;
}

// ---- PostgreSQL --------------------------------------------------------------
// A connection per thread, made when first needed and again after it broke.
thread_local std::unique_ptr<pqxx::connection> connection;

// Gives the calling thread its own connection, opening one if there is none or the last has
// closed. A connection runs one transaction at a time, so callers must end theirs before they
// start another on the same thread.
pqxx::connection& Connect(BoardStore* store) {
    if (!connection || !connection->is_open()) {
        connection = std::make_unique<pqxx::connection>(store->target);
        pqxx::nontransaction setup(*connection);
        // This is what makes the lease work. While a run is played its transaction sits idle; past
        // leaseSeconds PostgreSQL ends the session, the row lock goes with it, and another server
        // can take the run. Set outside a transaction, it holds for the whole session.
        setup.exec("SET idle_in_transaction_session_timeout = '" +
                   std::to_string(store->leaseSeconds) + "s'");
    }
    return *connection;
}

// Reads a row selected with RunColumns from column 0. Converting a NULL would throw, which the NOT
// NULL columns rule out.
BoardRun PostgresRun(const pqxx::row& row) {
    BoardRun run{};
    run.id = row[0].as<int64_t>();
    run.hash = row[1].as<std::string>();
    run.name = row[2].as<std::string>();
    run.board = row[3].as<std::string>();
    run.daily = row[4].as<std::string>();
    run.gameVersion = row[5].as<std::string>();
    run.level = row[6].as<int>();
    run.won = row[7].as<int>() != 0;
    run.hits = row[8].as<int>();
    run.lasted = row[9].as<int64_t>();
    run.endFrame = row[10].as<int64_t>();
    run.frames = row[11].as<int64_t>();
    return run;
}

// Judges a waiting run: the one given, or with id 0 the oldest that has
// waited `ageSeconds`. False when it was not there to take.
bool PostgresJudge(BoardStore* store, int64_t id, int ageSeconds) {
    // One transaction spans taking, judging and writing the verdict. If the process dies or
    // something throws on the way, it is rolled back and the run is 'waiting' again with no
    // clean-up. SKIP LOCKED makes a run that another server holds look absent, so this call does
    // not queue behind it. Ids start at 1, which leaves 0 free to mean the oldest.
    pqxx::work work(Connect(store));
    const pqxx::result taken = id != 0
                                   ? work.exec_params(
                                         "SELECT id, replay FROM runs WHERE id = $1 AND"
                                         " state = 'waiting' FOR UPDATE SKIP LOCKED",
                                         id)
                                   : work.exec_params(
                                         "SELECT id, replay FROM runs WHERE state = 'waiting' AND"
                                         " submitted < now() - $1 * interval '1 second'"
                                         " ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED",
                                         ageSeconds);
    if (taken.empty()) {
        return false;
    }
    const int64_t runId = taken[0][0].as<int64_t>();
    std::fprintf(stderr, "pyroskip-board: verifying run %lld\n", static_cast<long long>(runId));
    const pqxx::binarystring stored(taken[0][1]);
    const std::string body = stored.str();
    Replay replay;
    BoardRun run{};
    Refusal refusal{0, ""};
    // Read again from the stored bytes, because the server that takes a run need not be the one
    // that received it. JudgeSubmission is skipped when the reading fails, so refusal holds the
    // reason of whichever step said no.
    const bool listed = ReadSubmission(body, &replay, &run, &refusal) &&
                        JudgeSubmission(replay, UtcToday(), &run, &refusal);
    if (listed) {
        // The name is left alone: it was stored at submission and is not part of what judging
        // fills in.
        work.exec_params(
            "UPDATE runs SET state = 'listed', status = 201, board = $2, daily = $3,"
            " version = $4, level = $5, won = $6, hits = $7, lasted = $8, end_frame = $9,"
            " frames = $10, verifications = verifications + 1 WHERE id = $1",
            runId, run.board, run.daily, run.gameVersion, run.level, int{run.won}, run.hits,
            run.lasted, run.endFrame, run.frames);
    } else {
        // The row stays with its hash, status and reason, so the same replay sent again gets this
        // verdict without being played. Only its bytes are dropped.
        work.exec_params(
            "UPDATE runs SET state = 'refused', status = $2, reason = $3, replay = '',"
            " verifications = verifications + 1 WHERE id = $1",
            runId, refusal.status, refusal.reason);
    }
    // Publishes the verdict and releases the row lock in one step. If the lease ran out, the
    // session is gone and the verdict is not saved.
    work.commit();
    return true;
}

void PostgresSubmit(BoardStore* store, const std::string& body, const BoardRun& sent,
                    SubmitAnswer* answer) {
    int64_t id = 0;
    bool inserted = false;
    {
        // This block ends the transaction before PostgresJudge opens its own on the same
        // connection.
        pqxx::work work(Connect(store));
        const pqxx::result made = work.exec_params(
            "INSERT INTO runs (hash, name, replay, state, version, daily, frames)"
            " VALUES ($1, $2, $3, 'waiting', $4, $5, $6) ON CONFLICT (hash) DO NOTHING"
            " RETURNING id",
            sent.hash, sent.name, pqxx::binarystring(body.data(), body.size()), sent.gameVersion,
            sent.daily, sent.frames);
        // RETURNING gives no row when the hash was already there. The id then comes from the
        // existing row, whatever its state, and the name first sent with it is kept.
        if (!made.empty()) {
            id = made[0][0].as<int64_t>();
            inserted = true;
        } else {
            id = work.exec_params("SELECT id FROM runs WHERE hash = $1", sent.hash)[0][0]
                     .as<int64_t>();
        }
        // Committed before judging, so that other servers can see the run and it outlives this
        // one: JudgeWaitingRun can then pick it up.
        work.commit();
    }
    // Whoever takes it first judges it; the others wait for the verdict.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        // The age plays no part when an id is given. The result is not needed: whether this call
        // judged the run, another server holds it or it was settled long ago, the state read next
        // tells.
        PostgresJudge(store, id, 0);
        pqxx::work work(Connect(store));
        const pqxx::result row = work.exec_params(
            std::string("SELECT state, status, reason, ") + RunColumns + " FROM runs WHERE id = $1",
            id);
        const std::string state = row[0][0].as<std::string>();
        if (state == "listed") {
            // Columns 3 on are the run's.
            pqxx::result runRow = work.exec_params(
                std::string("SELECT ") + RunColumns + " FROM runs WHERE id = $1", id);
            // PostgresRun counts from column 0, so it is given this second row; in the first one
            // state, status and reason come before the id.
            answer->run = PostgresRun(runRow[0]);
            const BoardRun& run = answer->run;
            answer->run.rank = work.exec_params(RankQuery, run.board, int{run.won}, run.hits,
                                                run.lasted, run.id)[0][0]
                                   .as<int64_t>();
            // The row's own status is 201 for a listed run, but only the request that inserted it
            // answers so; one that met an existing row answers 200.
            answer->status = inserted ? 201 : 200;
            answer->listed = true;
            return;
        }
        if (state == "refused") {
            answer->status = row[0][1].as<int>();
            answer->listed = false;
            answer->reason = row[0][2].as<std::string>();
            return;
        }
        // Ends the transaction before the pause, so that it does not sit idle on the database
        // between two looks.
        work.commit();
        // Checked after an attempt to judge and a look at the state, so even a slow first round
        // gets its verdict if there is one. Giving up leaves the run waiting: sent again, it is
        // found by its hash and may have been judged by then.
        if (std::chrono::steady_clock::now() > deadline) {
            answer->status = 503;
            answer->listed = false;
            answer->reason = "still waiting to be verified: send it again later";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

// Chooses PostgreSQL by the two URI prefixes and takes other text as an SQLite file name, so
// "postgres.db" is a file. Creates the table if need be. On false, *error holds one line without a
// newline at its end.
bool OpenStore(const std::string& db, int leaseSeconds, BoardStore* store, std::string* error) {
    store->target = db;
    store->leaseSeconds = leaseSeconds;
    store->sqlite = nullptr;
    const bool postgres =
        db.compare(0, 13, "postgresql://") == 0 || db.compare(0, 11, "postgres://") == 0;
    try {
        if (postgres) {
            store->kind = StoreKind::Postgres;
            pqxx::work work(Connect(store));
            // Servers starting together make the table once.
            work.exec("SELECT pg_advisory_xact_lock(7186)");
            // IF NOT EXISTS alone does not keep two sessions from creating the same table at once,
            // and one of them would fail. The advisory lock lasts until the commit; it works
            // because all servers ask for the same number.
            work.exec(PostgresSchema);
            work.commit();
            return true;
        }
        store->kind = StoreKind::Sqlite;
        if (sqlite3_open_v2(db.c_str(), &store->sqlite,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK) {
            *error = db + ": " + sqlite3_errmsg(store->sqlite);
            // SQLite usually hands out a handle even when opening fails, and it has to be closed.
            // The message is copied first, as it belongs to that handle.
            CloseStore(store);
            return false;
        }
        // Another process may hold the file's write lock; statements then wait up to five seconds
        // before they fail.
        sqlite3_busy_timeout(store->sqlite, 5000);
        char* message = nullptr;
        if (sqlite3_exec(store->sqlite, SqliteSchema, nullptr, nullptr, &message) != SQLITE_OK) {
            *error = db + ": " + (message != nullptr ? message : "cannot make the table");
            // The message is allocated by SQLite and freed by its own function, after it has been
            // copied into *error.
            sqlite3_free(message);
            CloseStore(store);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        *error = (postgres ? std::string("PostgreSQL: ") : db + ": ") + e.what();
        // PostgreSQL's messages tend to end in a newline, and the caller adds its own.
        while (!error->empty() && error->back() == '\n') {
            error->pop_back();
        }
        return false;
    }
}

// Can be called again, as the handle is cleared. It drops the calling thread's PostgreSQL
// connection; those of other threads close when the threads end, so they should be finished first.
void CloseStore(BoardStore* store) {
    if (store->sqlite != nullptr) {
        sqlite3_close(store->sqlite);
        store->sqlite = nullptr;
    }
    connection.reset();
}

// Only the SQLite path needs the parsed replay. The PostgreSQL path stores the body and parses it
// again when the run is taken.
void SubmitRun(BoardStore* store, const std::string& body, const Replay& replay,
               const BoardRun& run, SubmitAnswer* answer) {
    if (store->kind == StoreKind::Sqlite) {
        SqliteSubmit(store, body, replay, run, answer);
    } else {
        PostgresSubmit(store, body, run, answer);
    }
}

// True when a run was taken, whatever the verdict, so a caller can repeat until false to empty the
// queue. With SQLite it is false at once.
bool JudgeWaitingRun(BoardStore* store, int ageSeconds) {
    return store->kind == StoreKind::Postgres && PostgresJudge(store, 0, ageSeconds);
}

// The query has no offset, so a run's place in the result is its rank and no count is needed for
// each: the first row gets 1. An unknown board gives an empty list.
std::vector<BoardRun> ListBoard(BoardStore* store, const std::string& board, int limit) {
    std::vector<BoardRun> runs;
    const std::string query = std::string("SELECT ") + RunColumns + BoardQuery;
    if (store->kind == StoreKind::Sqlite) {
        const std::lock_guard<std::mutex> lock(sqliteLock);
        Statement s(store->sqlite, query.c_str());
        Bind(s.statement, 1, board);
        Bind(s.statement, 2, int64_t{limit});
        while (sqlite3_step(s.statement) == SQLITE_ROW) {
            runs.push_back(SqliteRun(s.statement));
            runs.back().rank = static_cast<int64_t>(runs.size());
        }
        return runs;
    }
    pqxx::work work(Connect(store));
    for (const pqxx::row& row : work.exec_params(query, board, limit)) {
        runs.push_back(PostgresRun(row));
        runs.back().rank = static_cast<int64_t>(runs.size());
    }
    return runs;
}

std::vector<std::string> ListBoards(BoardStore* store) {
    std::vector<std::string> boards;
    if (store->kind == StoreKind::Sqlite) {
        const std::lock_guard<std::mutex> lock(sqliteLock);
        Statement s(store->sqlite, BoardsQuery);
        while (sqlite3_step(s.statement) == SQLITE_ROW) {
            boards.push_back(Text(s.statement, 0));
        }
    } else {
        pqxx::work work(Connect(store));
        for (const pqxx::row& row : work.exec(BoardsQuery)) {
            boards.push_back(row[0].as<std::string>());
        }
    }
    // level/1 .. level/5 sort before daily/..., days newest first.
    std::sort(boards.begin(), boards.end(), [](const std::string& a, const std::string& b) {
        // Compared as text, which is enough for one-digit levels and for dates written year first:
        // "daily/2026-12-18" comes before "daily/2026-12-17". A level of two digits would break
        // this, as "level/10" sorts before "level/2".
        const bool aLevel = a.compare(0, 6, "level/") == 0;
        const bool bLevel = b.compare(0, 6, "level/") == 0;
        if (aLevel != bLevel) {
            return aLevel;
        }
        return aLevel ? a < b : a > b;
    });
    return boards;
}

// Asks for the state as well as the id, so a waiting or refused run looks the same as one that
// does not exist. *replay is left as it was on false.
bool ReadListedReplay(BoardStore* store, int64_t id, std::string* replay) {
    const char* query = "SELECT replay FROM runs WHERE id = $1 AND state = 'listed'";
    if (store->kind == StoreKind::Sqlite) {
        const std::lock_guard<std::mutex> lock(sqliteLock);
        Statement s(store->sqlite, query);
        Bind(s.statement, 1, id);
        if (sqlite3_step(s.statement) != SQLITE_ROW) {
            return false;
        }
        const void* bytes = sqlite3_column_blob(s.statement, 0);
        // Copied while the statement is alive, since the bytes belong to it and go when it is
        // finalized. The length is given because a blob has no terminator.
        replay->assign(static_cast<const char*>(bytes),
                       static_cast<size_t>(sqlite3_column_bytes(s.statement, 0)));
        return true;
    }
    pqxx::work work(Connect(store));
    const pqxx::result row = work.exec_params(query, id);
    if (row.empty()) {
        return false;
    }
    *replay = pqxx::binarystring(row[0][0]).str();
    return true;
}
