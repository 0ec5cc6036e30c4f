// pyroskip-board as the internet meets it: real servers on localhost, on
// SQLite and on a real PostgreSQL, sent replays recorded by the runner.
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "board_fixture.h"

namespace {

// Four steps right lead from level 1 to level 5, with an idle frame after each to keep the presses
// apart.
const char* const LevelFive = "right\n.\nright\n.\nright\n.\nright\n.\n";

// A level-1 game walking to and fro: lost, after a time that depends on the seed.
std::string WalkingScript() {
    // The whole script is 1 + 30 + 40 * 90 = 3631 frames; the test of the killed server counts on
    // this length.
    std::string script = "confirm\n.*30\n";
    for (int i = 0; i < 40; ++i) {
        script += "right*45\nleft*45\n";
    }
    return script;
}

// A level-5 game standing still after `runUp` frames on the title: the same
// game, another file.
std::string StandingScript(int runUp) {
    // A run-up of 14 adds the line ".*14"; 0 adds no line. The board takes each run-up as a run of
    // its own, which gives the tests many distinct runs of one short game.
    return (runUp > 0 ? ".*" + std::to_string(runUp) + "\n" : std::string()) + LevelFive +
           "confirm\n.*640\n";
}

// Status 0 stands for no answer at all, so a lost connection shows up as a failed comparison.
struct Reply {
    int status;
    std::string body;
};

// Each call makes its own client, so threads can post at once without sharing a connection.
Reply Post(const BoardServer& server, const std::string& name, const std::string& body) {
    httplib::Client client = server.Client();
    const std::string path = "/runs?name=" + httplib::detail::encode_query_param(name);
    const httplib::Result result = client.Post(path.c_str(), body, "text/plain");
    return result ? Reply{result->status, result->body} : Reply{0, ""};
}

Reply Get(const BoardServer& server, const std::string& path) {
    httplib::Client client = server.Client();
    const httplib::Result result = client.Get(path.c_str());
    return result ? Reply{result->status, result->body} : Reply{0, ""};
}

// The names on a board's JSON, in its order.
std::vector<std::string> Names(const std::string& json) {
    std::vector<std::string> names;
    for (size_t at = json.find("\"name\":\""); at != std::string::npos;
         at = json.find("\"name\":\"", at + 1)) {
        // The key with its quotes and colon is 8 characters, so `from` is the first letter of the
        // name. Escapes are not decoded: the names come back as the JSON spells them.
        const size_t from = at + 8;
        names.push_back(json.substr(from, json.find('"', from) - from));
    }
    return names;
}

// Recording is slow beside sending, so the replays are made once per suite and shared. Tests must
// leave the map as it is, and each opens a database of its own so that entries do not mix.
class BoardTest : public ::testing::Test {
protected:
    static std::string folder;
    static std::map<std::string, std::string> replays;

    static void SetUpTestSuite() {
        folder = TemporaryFolder();
        for (uint32_t seed : {1u, 2u, 7u}) {
            replays["walk" + std::to_string(seed)] =
                RecordReplay(folder, "walk" + std::to_string(seed), WalkingScript(), seed);
        }
        // The seed 0 is not used here, as the day supplies the seeds. The script is the same as
        // for "level5" below; the day is what sends this run to another board.
        replays["daily"] = RecordReplay(folder, "daily", StandingScript(0), 0, "2026-12-18");
        replays["level5"] = RecordReplay(folder, "level5", StandingScript(0), 5);
        const std::string fixtures = std::string(PYROSKIP_SOURCE_DIR) + "/tests/";
        replays["auto"] = ReadWhole(fixtures + "replay/window_level5_auto.replay");
        // Level-1 games survived for the whole minute without AUTO, recorded
        // by pyroskip-sim --record from scripts of 20-frame moves picked one
        // at a time by the hits a second later: with no hit, and with two.
        replays["cleared"] = ReadWhole(fixtures + "board/level1_won.replay");
        replays["cleared2"] = ReadWhole(fixtures + "board/level1_won_two_hits.replay");
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder); }
};

std::string BoardTest::folder;
std::map<std::string, std::string> BoardTest::replays;

// Each refusal is its status and one line of JSON, and the server goes on.
TEST_F(BoardTest, RefusesWhatItCannotTrustWithAStatusAndOneLineOfJson) {
    BoardServer server;
    server.Start(folder, folder + "/refusals.db");
    const std::string walk = replays["walk1"];
    const std::string daily = replays["daily"];
    // Past the end of the game: an input changed where it would matter.
    const std::string edited = Rehashed(Replaced(walk, "\nleft*44\n", "\nright*44\n"));
    // 200 blocks of 60 frames make 12000, with checks at frames 59, 119 and so on up to 11999. The
    // answer expected is 413, for the length.
    std::string longer = "pyroskip replay 1\ngame 1.0.0\nseeds 1 1\nstart 0\n";
    for (int second = 0; second < 200; ++second) {
        longer += ".*60\ncheck " + std::to_string(second * 60 + 59) + " 0000000000000000\n";
    }
    longer = Rehashed(longer + "end 12000 0000000000000000 0000000000000000\n");
    // Each case is valid but for one thing, so the status and the words in `error` show which rule
    // refused it. Limits are met from just outside: one byte over MaxSubmissionBytes, 25
    // characters where 24 pass.
    const struct {
        const char* what;
        std::string name;
        std::string body;
        int status;
        const char* error;
    } cases[] = {
        {"too big", "a", std::string(MaxSubmissionBytes + 1, '.'), 413, "1 MiB"},
        {"not a replay", "a", "hello\n", 400, "not a pyroskip replay"},
        {"cut", "a", walk.substr(0, walk.size() / 2), 400, "cut short"},
        {"edited input", "a", edited, 422, "does not play as recorded"},
        {"edited comment", "a", Replaced(walk, "start 0\n", "start 0\n# mine\n"), 422, "edited"},
        {"another version", "a", Rehashed(Replaced(walk, "game 1.0.0", "game 0.9.9")), 403,
         "version"},
        {"AUTO", "a", replays["auto"], 403, "AUTO"},
        {"longer than a game", "a", longer, 413, "longer than a game"},
        {"a daily run with other seeds", "a",
         Rehashed(Replaced(walk, "start 0\n", "daily 2026-12-18\nstart 0\n")), 422,
         "not the daily challenge"},
        {"a day's seeds under another day", "a",
         Rehashed(Replaced(daily, "daily 2026-12-18", "daily 2026-12-17")), 422,
         "not the daily challenge"},
        {"no such date", "a", Rehashed(Replaced(daily, "daily 2026-12-18", "daily 2026-02-30")),
         400, "'daily' takes a date"},
        {"a day not begun", "a", Rehashed(Replaced(daily, "daily 2026-12-18", "daily 2999-01-01")),
         422, "not begun"},
        {"no name", "", walk, 400, "a name is needed"},
        {"control character", "a\tb", walk, 400, "control character"},
        {"escape", "a\x1b[2Jb", walk, 400, "control character"},
        {"C1 control", "a\xc2\x85", walk, 400, "control character"},
        {"not UTF-8", "a\xff", walk, 400, "not UTF-8"},
        {"25 characters", std::string(25, 'x'), walk, 400, "longer than 24"},
    };
    for (const auto& c : cases) {
        const Reply reply = Post(server, c.name, c.body);
        EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body;
        EXPECT_NE(reply.body.find(c.error), std::string::npos) << c.what << ": " << reply.body;
        // The first newline must be the last character, so the answer is one line. An empty body
        // would pass here, since npos equals 0 - 1, but fails the checks beside it.
        EXPECT_EQ(reply.body.find('\n'), reply.body.size() - 1) << c.what;
        // rfind from position 0 can match only at the start, so this tests how the body begins.
        // The status in the JSON must agree with the HTTP status.
        EXPECT_EQ(reply.body.rfind("{\"status\":" + std::to_string(c.status) + ",", 0), 0u)
            << c.what;
    }
    // None of the refused runs may have left an entry behind.
    EXPECT_EQ(Get(server, "/boards/level/1").body, "{\"board\":\"level/1\",\"runs\":[]}\n");
    for (const char* path :
         {"/boards/level/6", "/boards/daily/2026-13-01", "/runs/1/replay", "/nothing"}) {
        const Reply reply = Get(server, path);
        EXPECT_EQ(reply.status, 404) << path;
        EXPECT_EQ(reply.body.rfind("{\"status\":404,", 0), 0u) << path << reply.body;
    }
    // 24 characters of three bytes each pass.
    std::string name;
    // 72 bytes in all: the limit of 24 counts characters, and a limit in bytes would refuse this
    // name.
    for (int i = 0; i < 24; ++i) {
        name += "\xe7\x81\xab";  // 火
    }
    // 201 and not 200: the same replay was refused above for its names, and those refusals must
    // not have stored it.
    EXPECT_EQ(Post(server, name, walk).status, 201);
    server.Stop();
}

// Ranked by the server's own play, not by the order sent; the same game sent
// again is the same entry; every listed replay comes back and verifies.
TEST_F(BoardTest, RanksKeepsDailiesApartAndGivesTheReplaysBack) {
    BoardServer server;
    server.Start(folder, folder + "/ranks.db");
    // Lasting 968, 1055 and 1486 frames.
    EXPECT_EQ(Post(server, "one", replays["walk1"]).status, 201);
    EXPECT_EQ(Post(server, "two", replays["walk2"]).status, 201);
    // The markup in the name checks the escaping in both places it is shown, the JSON and the
    // page.
    const Reply seven = Post(server, "<b>seven</b>", replays["walk7"]);
    EXPECT_EQ(seven.status, 201);
    EXPECT_NE(seven.body.find("\"rank\":1,"), std::string::npos) << seven.body;
    EXPECT_EQ(Names(Get(server, "/boards/level/1").body),
              (std::vector<std::string>{"\\u003cb\\u003eseven\\u003c/b\\u003e", "two", "one"}));
    // Cleared games above every lost one (a lost game has taken all its
    // hits), and of two cleared ones the one with fewer hits first.
    const Reply hurt = Post(server, "hurt", replays["cleared2"]);
    EXPECT_EQ(hurt.status, 201) << hurt.body;
    EXPECT_NE(hurt.body.find("\"won\":true,\"hits\":2,"), std::string::npos) << hurt.body;
    EXPECT_NE(hurt.body.find("\"rank\":1,"), std::string::npos) << hurt.body;
    const Reply clean = Post(server, "clean", replays["cleared"]);
    EXPECT_NE(clean.body.find("\"rank\":1,"), std::string::npos) << clean.body;
    EXPECT_EQ(Names(Get(server, "/boards/level/1").body),
              (std::vector<std::string>{"clean", "hurt", "\\u003cb\\u003eseven\\u003c/b\\u003e",
                                        "two", "one"}));

    // The same game under another name gives 200 instead of 201, and the entry keeps the name it
    // was first sent with.
    const Reply again = Post(server, "other", replays["walk2"]);
    EXPECT_EQ(again.status, 200);
    EXPECT_NE(again.body.find("\"name\":\"two\""), std::string::npos);
    // A comment, blank lines: the same run.
    const std::string commented =
        Rehashed(Replaced(replays["walk2"], "start 0\n", "start 0\n\n# my best\n"));
    // The file's bytes and hash differ from the first one's, so the board must recognise a run by
    // what it plays and not by its text.
    EXPECT_EQ(Post(server, "other", commented).status, 200);

    EXPECT_EQ(Post(server, "day", replays["daily"]).status, 201);
    EXPECT_EQ(Post(server, "free", replays["level5"]).status, 201);
    // The daily run and the free one play the same script at level 5, yet each is listed on its
    // own board and not on the other's.
    EXPECT_EQ(Names(Get(server, "/boards/daily/2026-12-18").body),
              (std::vector<std::string>{"day"}));
    EXPECT_EQ(Names(Get(server, "/boards/level/5").body), (std::vector<std::string>{"free"}));
    // Still five: neither the two repeats nor the runs of level 5 added to this board.
    EXPECT_EQ(Names(Get(server, "/boards/level/1").body).size(), 5u);

    const Reply page = Get(server, "/");
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("&lt;b&gt;seven&lt;/b&gt;"), std::string::npos);
    // The name must be there in escaped form and absent in raw form; finding the escaped one alone
    // would not rule out a second, raw copy.
    EXPECT_EQ(page.body.find("<b>seven"), std::string::npos);
    EXPECT_NE(page.body.find("Daily challenge 2026-12-18"), std::string::npos);

    // The key `"id":` is 5 characters long, and the number runs up to the next comma: `"id":3,`
    // gives 3.
    const size_t at = seven.body.find("\"id\":") + 5;
    const std::string id = seven.body.substr(at, seven.body.find(',', at) - at);
    const Reply download = Get(server, "/runs/" + id + "/replay");
    // The replay comes back byte for byte as sent, and the runner then confirms that it plays as
    // recorded.
    EXPECT_EQ(download.body, replays["walk7"]);
    WriteWhole(folder + "/downloaded.replay", download.body);
    EXPECT_EQ(RunProgram({PYROSKIP_SIM, "--replay", folder + "/downloaded.replay", "--verify"}), 0);

    // The runner sends too.
    EXPECT_EQ(RunProgram({PYROSKIP_SIM, "--replay", folder + "/level5.replay", "--submit",
                          "http://127.0.0.1:" + std::to_string(server.port), "--name", "sim"}),
              0);
    WriteWhole(folder + "/edited.replay",
               Rehashed(Replaced(replays["walk1"], "\nleft*44\n", "\nright*44\n")));
    // The board does answer here, but with a refusal, and the runner has to turn that into exit
    // status 1.
    EXPECT_EQ(RunProgram({PYROSKIP_SIM, "--replay", folder + "/edited.replay", "--submit",
                          "http://127.0.0.1:" + std::to_string(server.port), "--name", "sim"}),
              1);
    server.Stop();
}

// Clients at once on SQLite: every run listed once.
TEST_F(BoardTest, SeveralClientsAtOnceOnSqlite) {
    BoardServer server;
    server.Start(folder, folder + "/clients.db");
    std::vector<std::string> bodies;
    for (int k = 0; k < 8; ++k) {
        // Run-ups of 0, 7, 14 up to 49 frames make eight different runs with the same seed.
        bodies.push_back(
            RecordReplay(folder, "many" + std::to_string(k), StandingScript(k * 7), 5));
    }
    std::atomic<int> created{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < 6; ++c) {
        // `c` is captured by value because the loop goes on changing it; the rest can be shared by
        // reference, as the threads are joined before it goes out of scope.
        clients.emplace_back([&, c] {
            // Client 0 sends runs 0 and 6, client 1 sends 1 and 7, and the other four send one
            // each, so no run is sent twice.
            for (size_t i = static_cast<size_t>(c); i < bodies.size(); i += 6) {
                const int status = Post(server, "c" + std::to_string(i), bodies[i]).status;
                created += status == 201 ? 1 : 0;
                EXPECT_TRUE(status == 201 || status == 200) << status;
            }
        });
    }
    for (std::thread& t : clients) {
        t.join();
    }
    EXPECT_EQ(created.load(), 8);
    EXPECT_EQ(Names(Get(server, "/boards/level/5").body).size(), 8u);
    server.Stop();
}

// A client that sends its request slowly is cut off; a limited address is
// refused with 429.
TEST_F(BoardTest, SlowClientsTimeOutAndBusyAddressesAreLimited) {
    BoardServer server;
    server.Start(folder, folder + "/limits.db", {"--timeout", "1", "--rate", "3"});
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server.port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The blank line that ends the headers is missing, so the server is left waiting for the rest
    // of the request.
    const char* start = "POST /runs?name=slow HTTP/1.1\r\nHost: x\r\n";
    ASSERT_GT(send(socket, start, std::strlen(start), 0), 0);
    // Keeps recv from hanging the test. The server's limit is 1 second and ours is 5, so an end
    // within 4 seconds must have come from the server.
    timeval wait{5, 0};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    const auto before = std::chrono::steady_clock::now();
    // Answered or closed by the server, not by our wait.
    char answer[512];
    recv(socket, answer, sizeof answer, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(4));
    close(socket);

    int limited = 0;
    for (int i = 0; i < 5; ++i) {
        const Reply reply = Get(server, "/boards/level/1");
        if (reply.status == 429) {
            ++limited;
            EXPECT_EQ(reply.body.rfind("{\"status\":429,", 0), 0u);
        }
    }
    // With a rate of 3, three of the five requests pass and two are refused. The unfinished
    // request above must not have used up any of the three.
    EXPECT_EQ(limited, 2);
    server.Stop();
}

// One PostgreSQL serves the whole suite, with a database per test. The recordings are made again
// for this suite by calling the base class's set-up.
class BoardPostgresTest : public BoardTest {
protected:
    static Postgres* postgres;
    static void SetUpTestSuite() {
        BoardTest::SetUpTestSuite();
        postgres = new Postgres;
        if (!postgres->Start()) {
            delete postgres;
            // Null tells SetUp that the start failed; deleting the object also ends a process that
            // started but was not ready in time.
            postgres = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete postgres;
        postgres = nullptr;
        BoardTest::TearDownTestSuite();
    }
    // The name goes into the statement unquoted, and PostgreSQL folds it to lower case while the
    // URI keeps it as written, so it must be a plain lower-case word.
    std::string Database(const std::string& name) {
        postgres->Sql("postgres", "CREATE DATABASE " + name);
        return postgres->Uri(name);
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test's body from running, so the tests can use
        // `postgres` without checking it.
        ASSERT_NE(postgres, nullptr) << "PostgreSQL did not start (postgresql-15 installed?)";
    }
};

Postgres* BoardPostgresTest::postgres = nullptr;

// Two servers on one database, 100 runs sent at once, half to each: each run
// judged exactly once and listed.
TEST_F(BoardPostgresTest, TwoServersJudgeEachOfAHundredRunsOnce) {
    const std::string db = Database("hundred");
    BoardServer a;
    BoardServer b;
    a.Start(folder, db);
    b.Start(folder, db);
    // Sized beforehand, so each thread writes to elements of its own and the vector does not move
    // under the others. The recordings' file names differ by `k` for the same reason.
    std::vector<std::string> bodies(100);
    std::vector<std::thread> makers;
    for (int m = 0; m < 4; ++m) {
        makers.emplace_back([&, m] {
            for (int k = m; k < 100; k += 4) {
                bodies[static_cast<size_t>(k)] =
                    RecordReplay(folder, "pg" + std::to_string(k), StandingScript(k), 9);
            }
        });
    }
    for (std::thread& t : makers) {
        t.join();
    }
    std::atomic<int> created{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < 20; ++c) {
        clients.emplace_back([&, c] {
            // Five runs per client: client 3 sends 3, 23, 43, 63 and 83. Steps of 20 keep `k` odd
            // or even, so ten clients talk to each server.
            for (int k = c; k < 100; k += 20) {
                const Reply reply = Post(k % 2 == 0 ? a : b, "p" + std::to_string(k),
                                         bodies[static_cast<size_t>(k)]);
                EXPECT_EQ(reply.status, 201) << reply.body;
                created += reply.status == 201 ? 1 : 0;
            }
        });
    }
    for (std::thread& t : clients) {
        t.join();
    }
    EXPECT_EQ(created.load(), 100);
    // The sum alone could hide a run judged twice behind one not judged at all; a minimum and a
    // maximum of 1 rule that out.
    EXPECT_EQ(postgres->Sql("hundred",
                            "SELECT count(*), sum(verifications), min(verifications),"
                            " max(verifications) FROM runs WHERE state = 'listed'"),
              "100|100|1|1");
    // Server b lists the runs sent to a as well, as both read the one database.
    EXPECT_EQ(Names(Get(b, "/boards/level/5").body).size(), 100u);
    a.Stop();
    b.Stop();
}

// A server killed while it plays a run: the lock goes with its connection,
// and the other server judges the run, once.
TEST_F(BoardPostgresTest, ARunTakenByAServerThatDiesIsJudgedOnceByAnother) {
    const std::string db = Database("killed");
    // The longest run taken: three minutes of frames.
    std::string script = WalkingScript() + ".*" + std::to_string(MaxSubmissionFrames - 3700) + "\n";
    const std::string body = RecordReplay(folder, "long", script, 7);
    BoardServer a;
    BoardServer b;
    a.Start(folder, db);
    b.Start(folder, db);
    // In a thread of its own, because the answer comes only after the run is judged. This one gets
    // none, and Post returns status 0 when the server dies.
    std::thread client([&] { Post(a, "survivor", body); });
    // The kill has to come after the judging has begun, and this line in the log is the sign of
    // it.
    ASSERT_TRUE(WaitForText(a.err, "verifying run", 10));
    kill(a.pid, SIGKILL);
    WaitFor(a.pid);
    // The process is already reaped, so the destructor must not signal its number again.
    a.pid = -1;
    client.join();
    // The run was stored before it was judged, so it outlives its server; the count has not moved,
    // as the judging did not finish.
    EXPECT_EQ(postgres->Sql("killed", "SELECT state, verifications FROM runs"), "waiting|0");
    std::string listed;
    // At most 300 waits of 50 ms, 15 seconds, for the other server to find the run without being
    // sent anything.
    for (int i = 0; i < 300 && listed.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::vector<std::string> names = Names(Get(b, "/boards/level/1").body);
        listed = names.empty() ? "" : names[0];
    }
    EXPECT_EQ(listed, "survivor");
    EXPECT_EQ(postgres->Sql("killed", "SELECT state, verifications FROM runs"), "listed|1");
    // The log shows that b itself played the run.
    EXPECT_TRUE(WaitForText(b.err, "verifying run", 1));
    // Sent again to the live server: the same entry, not judged again.
    EXPECT_EQ(Post(b, "again", body).status, 200);
    EXPECT_EQ(postgres->Sql("killed", "SELECT verifications FROM runs"), "1");
    b.Stop();
}

}  // namespace
