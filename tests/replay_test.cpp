// Replay files: the input words they share with scripts, recording a run and
// playing it back, and the runner's --replay and --verify on good and broken
// files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/core/random.h"
#include "replay/frame_step.h"
#include "replay/input_words.h"
#include "replay/replay_file.h"
#include "replay/replay_run.h"
#include "runner_fixture.h"
#include "sim/input_script.h"

namespace {

// A level-5 AUTO game: four presses of right take the title from level 1 to
// 5, then confirm with AUTO held starts it.
const char* const LevelFiveAutoScript =
    "right\n.\nright\n.\nright\n.\nright\n.\n"  // level 5
    "auto+confirm*3\n"                          // AUTO, start
    "auto*1500\nright*40\n.*2200\n";

// A level-1 game without AUTO, walking right and left across the ground.
const char* const LevelOneScript = "confirm\n.*30\nright*200\nleft*300\nslow+right*120\n.*3400\n";

// A run's trace counts the draws since its process began: a run in this
// process starts the count afresh, as the runner's does.
void StartCountingDraws() {
    RandomState state;
    SaveRandomState(&state);
    state.draws = 0;
    RestoreRandomState(state);
}

struct Recorded {
    std::string kept;     // the last finished game with its run-up
    std::string session;  // the whole run
    // Whether any of the recorder's lists moved while frames were recorded:
    // a frame that allocates.
    bool moved;
};

struct RecorderLists {
    const void* runs;
    const void* checks;
    const void* gameChecks;
    const void* keptChecks;
    bool operator==(const RecorderLists&) const = default;
};

RecorderLists ListsOf(const ReplayRecorder& recorder) {
    return {recorder.session.runs.data(), recorder.session.checks.data(),
            recorder.gameChecks.data(), recorder.keptChecks.data()};
}

Recorded Record(const std::string& scriptText, uint32_t seed) {
    InputScript script{};
    int line = 0;
    std::string reason;
    EXPECT_TRUE(ParseInputScript(scriptText, &script, &line, &reason)) << reason;
    StartCountingDraws();
    StartProgram(seed);
    ReplayRecorder recorder;
    StartReplayRecorder(&recorder, true);
    const RecorderLists lists = ListsOf(recorder);
    FrameStep step = ScriptStep(&script.runs);
    step.recorder = &recorder;
    for (uint64_t frame = 0; frame < script.totalFrames; ++frame) {
        StepFrame(&step);
        Present();
    }
    Recorded recorded;
    recorded.moved = !(ListsOf(recorder) == lists);
    if (HasFinishedGame(recorder)) {
        recorded.kept = FinishedGameReplay(recorder);
    }
    recorded.session = SessionReplay(recorder);
    return recorded;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

struct ReplayRunnerTest : RunnerFixture {
    ReplayRunnerTest() : RunnerFixture("replay") {}
    Result Run(const std::string& args) {
        return RunCommand("cd '" PYROSKIP_SOURCE_DIR "' && '" PYROSKIP_SIM "' " + args);
    }
    Result Verify(const std::string& text) {
        return Run("--replay '" + Write("r.txt", text) + "' --verify");
    }
};

}  // namespace

TEST(InputWords, RunsWrittenAsTheyAreReadBack) {
    const struct {
        WordRun run;
        const char* line;
    } cases[] = {
        {{0, 60}, ".*60"},
        {{BitConfirm, 1}, "confirm"},
        {{BitConfirm | BitAuto, 3}, "confirm+auto*3"},
        {{BitDown | BitLeft | BitRight | BitUp | BitSlow, 2}, "down+left+right+up+slow*2"},
        // A bit no key name covers: the whole word in hexadecimal.
        {{BitLeft | 0x100, 7}, "0x00000102*7"},
        {{0xFFFFFFFFu, MaxRunFrames}, "0xffffffff*4294967296"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatWordRun(c.run), c.line);
        WordRun back{};
        std::string reason;
        ASSERT_TRUE(ParseWordRun(c.line, &back, &reason)) << c.line << ": " << reason;
        EXPECT_EQ(back.padBits, c.run.padBits) << c.line;
        EXPECT_EQ(back.frames, c.run.frames) << c.line;
    }
}

// The replay of a game plays the same frames as the script it was played
// from: same seed, same words, and the kept game names its start.
TEST(ReplayRecording, KeptGameHoldsItsRunUpAndPlaysBackWithEveryCheckAgreeing) {
    const Recorded recorded = Record(LevelFiveAutoScript, 7);
    Replay replay;
    std::string error;
    ASSERT_TRUE(ParseReplay(recorded.kept, &replay, &error)) << error;
    EXPECT_EQ(replay.seeds.platformStart, 7u);
    EXPECT_EQ(replay.seeds.startUp, 7u);
    // Eight title frames choose level 5, the ninth starts the game.
    EXPECT_EQ(replay.start, 8);
    EXPECT_TRUE(replay.contentIntact);
    // A check for every 60 frames from the start, and the last frame's.
    EXPECT_EQ(static_cast<int64_t>(replay.checks.size()),
              (replay.totalFrames - replay.start) / FramesPerCheck + 1);
    EXPECT_LT(recorded.kept.size(), 20000u);
    // The recorder took its room at the start: no frame allocated.
    EXPECT_FALSE(recorded.moved);

    ReplayPlayer player;
    StartReplayPlayer(&player, &replay);
    ResetRun();
    headless = {};
    StartCountingDraws();
    InitPlatform();
    StartUp();
    FrameStep step = ReplayStep(&player);
    while (!ReplayOver(player)) {
        StepFrame(&step);
        Present();
    }
    EXPECT_EQ(player.firstBadFrame, -1);
    EXPECT_EQ(player.nextCheck, replay.checks.size());
    const GameOutcome& game = player.watch.lastFinished;
    ASSERT_TRUE(game.finished);
    EXPECT_EQ(game.level, 5);
    EXPECT_TRUE(game.autoMode);
    EXPECT_EQ(game.startFrame, 8);
    EXPECT_EQ(game.endFrame, replay.totalFrames - 1);
}

// FNV-1a over the trace lines from the start to each check, as the format
// describes it, computed here from the runner's own trace.
TEST_F(ReplayRunnerTest, PlaysTheScriptsGameAndItsChecksumsHashTheTrace) {
    const Recorded recorded = Record(LevelOneScript, 3);
    const std::string replay = Write("session.txt", recorded.session);
    ASSERT_EQ(Run("--replay '" + replay + "' --trace '" + dir + "/replayed.jsonl'").status, 0);
    const std::string script = Write("script.txt", LevelOneScript);
    ASSERT_EQ(Run("--seed 3 --input '" + script + "' --trace '" + dir + "/scripted.jsonl'").status,
              0);
    const std::string trace = ReadFile(dir + "/scripted.jsonl");
    ASSERT_EQ(ReadFile(dir + "/replayed.jsonl"), trace);

    const std::vector<std::string> traceLines = SplitLines(trace);
    uint64_t hash = 0xcbf29ce484222325ull;
    std::vector<std::string> expected;
    for (size_t frame = 0; frame < traceLines.size(); ++frame) {
        for (char c : traceLines[frame] + "\n") {
            hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
        }
        char line[64];
        std::snprintf(line, sizeof line, "check %zu %016llx", frame,
                      static_cast<unsigned long long>(hash));
        if ((frame + 1) % 60 == 0) {
            expected.push_back(line);
        }
    }
    std::vector<std::string> checks;
    for (const std::string& line : SplitLines(recorded.session)) {
        if (line.rfind("check ", 0) == 0) {
            checks.push_back(line);
        }
    }
    EXPECT_EQ(checks, expected);
    char end[64];
    std::snprintf(end, sizeof end, "end %zu %016llx ", traceLines.size(),
                  static_cast<unsigned long long>(hash));
    EXPECT_EQ(SplitLines(recorded.session).back().rfind(end, 0), 0u);

    // The outcome, read from the trace: the first frame on a result screen.
    size_t endFrame = 0;
    while (endFrame < traceLines.size() &&
           traceLines[endFrame].find("\"screen\":2") == std::string::npos &&
           traceLines[endFrame].find("\"screen\":3") == std::string::npos) {
        ++endFrame;
    }
    ASSERT_LT(endFrame, traceLines.size());
    const bool won = traceLines[endFrame].find("\"screen\":3") != std::string::npos;
    const size_t hp = traceLines[endFrame].find("\"hp\":");
    const int hits = 5 - (traceLines[endFrame][hp + 5] - '0');
    const Result verified = Run("--replay '" + replay + "' --verify");
    EXPECT_EQ(verified.status, 0) << verified.err;
    EXPECT_EQ(verified.out, replay + ": verified: level 1, " + (won ? "won" : "lost") +
                                " on frame " + std::to_string(endFrame) + ", " +
                                std::to_string(hits) + (hits == 1 ? " hit" : " hits") + " taken; " +
                                std::to_string(traceLines.size()) + " frames\n");
}

// A checksum that is never compared, or a last one left out, would let an
// edited game through.
TEST_F(ReplayRunnerTest, AnEditedGameIsCaughtAtTheNextChecksum) {
    const std::string kept = Record(LevelOneScript, 3).kept;
    ASSERT_EQ(Verify(kept).status, 0);
    std::vector<std::string> lines = SplitLines(kept);

    // One input in the middle: up held instead, for as many frames.
    int checksSeen = 0;
    size_t edited = 0;
    for (size_t i = 0; i < lines.size() && edited == 0; ++i) {
        checksSeen += lines[i].rfind("check ", 0) == 0 ? 1 : 0;
        if (checksSeen == 10 && lines[i].rfind("check ", 0) != 0) {
            edited = i;
        }
    }
    ASSERT_NE(edited, 0u);
    std::vector<std::string> input = lines;
    const size_t star = lines[edited].find('*');
    input[edited] = "up" + (star == std::string::npos ? "" : lines[edited].substr(star));
    size_t checkLine = edited + 1;
    while (lines[checkLine].rfind("check ", 0) != 0) {
        ++checkLine;
    }
    const std::string nextCheck = lines[checkLine];
    const std::string frame = nextCheck.substr(6, nextCheck.find(' ', 6) - 6);
    // As it stands the file is edited, which is the verdict before any frame
    // is played; with its hash made right, the checksums tell.
    Result r = Verify(JoinLines(input));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(": edited: its lines do not match"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("checksum"), std::string::npos) << r.err;
    const std::string trace = dir + "/edited.jsonl";
    r = Run("--replay '" + Write("e.txt", JoinLines(input)) + "' --verify --trace '" + trace + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(access(trace.c_str(), F_OK), 0) << "a frame was played";
    r = Verify(Rehashed(JoinLines(input)));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("checksum differs at frame " + frame + ":"), std::string::npos) << r.err;

    // The last check line, and the last frame's checksum in the end line.
    std::vector<std::string> lastCheck = lines;
    size_t last = lines.size() - 1;
    while (lines[last].rfind("check ", 0) != 0) {
        --last;
    }
    lastCheck[last].back() = lastCheck[last].back() == '0' ? '1' : '0';
    const std::string lastFrame = lines[last].substr(6, lines[last].find(' ', 6) - 6);
    r = Verify(Rehashed(JoinLines(lastCheck)));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("checksum differs at frame " + lastFrame + ":"), std::string::npos)
        << r.err;

    std::vector<std::string> endHash = lines;
    std::string& endLine = endHash.back();
    const size_t hashAt = endLine.find(' ', 4) + 1;
    endLine[hashAt] = endLine[hashAt] == 'f' ? 'e' : 'f';
    const std::string frames = endLine.substr(4, hashAt - 5);
    r = Verify(JoinLines(endHash));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(
        r.err.find("checksum differs at frame " + std::to_string(std::stoll(frames) - 1) + ":"),
        std::string::npos)
        << r.err;

    // A comment changes no frame, but the file is no longer what was written.
    std::vector<std::string> commented = lines;
    commented.insert(commented.begin() + 5, "# a better game");
    r = Verify(JoinLines(commented));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("edited"), std::string::npos) << r.err;
}

TEST_F(ReplayRunnerTest, BrokenReplaysAreOneLineAndANonZeroStatus) {
    const std::string good = Record(LevelOneScript, 3).kept;
    const std::vector<std::string> lines = SplitLines(good);
    auto with = [&](size_t at, const std::string& line) {
        std::vector<std::string> copy = lines;
        copy.insert(copy.begin() + static_cast<long>(at), line);
        return JoinLines(copy);
    };
    auto without = [&](const std::string& prefix) {
        std::vector<std::string> copy = lines;
        for (size_t i = 0; i < copy.size(); ++i) {
            if (copy[i].rfind(prefix, 0) == 0) {
                copy.erase(copy.begin() + static_cast<long>(i));
                break;
            }
        }
        return JoinLines(copy);
    };
    auto replaced = [&](size_t at, const std::string& line) {
        std::vector<std::string> copy = lines;
        copy[at] = line;
        return JoinLines(copy);
    };
    const struct {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"empty", "", "not a pyroskip replay"},
        {"a script", LevelOneScript, "not a pyroskip replay"},
        {"binary", std::string("\0\x01\xff\n", 4), "not a pyroskip replay"},
        {"a later format", "pyroskip replay 2\n" + good.substr(good.find('\n') + 1),
         "format version '2'"},
        {"cut at two thirds", good.substr(0, good.size() * 2 / 3), "cut short"},
        {"no end line", good.substr(0, good.rfind("end ")), "cut short"},
        {"unknown key", with(6, "jump"), "unknown key 'jump'"},
        {"enormous count", with(6, ".*99999999999999"), "bad frame count"},
        {"a run past a check", with(6, ".*4000"), "whose check belongs after it"},
        {"more than a day", with(6, ".*4294967296"), "longer than a day"},
        {"a check left out", without("check "), "belongs here"},
        {"a check out of place", with(6, "check 5 0123456789abcdef"), "does not belong here"},
        {"text after the end", good + "confirm\n", "text after the end line"},
        {"a frame more than counted", with(lines.size() - 1, "."), "the end line counts"},
        {"bad seeds", replaced(2, "seeds 1 -1"), "'seeds' takes"},
        {"no start", replaced(3, "."), "'start' expected"},
        {"a huge line", with(6, std::string(1 << 20, 'a')), "unknown key 'aaaa"},
    };
    for (const auto& c : cases) {
        const Result r = Verify(c.text);
        EXPECT_EQ(r.status, 2) << c.what;
        EXPECT_TRUE(r.out.empty()) << c.what;
        EXPECT_EQ(r.err.find("pyroskip-sim: " + dir + "/r.txt: "), 0u) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << ": " << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.what << ": " << r.err;
        EXPECT_LT(r.err.size(), 300u) << c.what;
    }

    // A gigabyte, most of it never read.
    const std::string huge = Write("huge.txt", good);
    ASSERT_EQ(truncate(huge.c_str(), 1ll << 30), 0);
    Result r = Run("--replay '" + huge + "' --verify");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("too long"), std::string::npos) << r.err;

    r = Run("--replay '" + Write("g.txt", good) + "' --input '" + dir + "/g.txt'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--replay takes the seeds and the input from the file"),
              std::string::npos);
    r = Run("--verify --seed 1");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--verify needs --replay"), std::string::npos);
}

namespace {

// The runner under test: this build's, or with PYROSKIP_WASM_SIM naming the
// WebAssembly runner's launcher, that one too (tests/web_build.cmake).
std::vector<std::string> Runners() {
    std::vector<std::string> runners = {"'" PYROSKIP_SIM "'"};
    if (const char* wasm = std::getenv("PYROSKIP_WASM_SIM")) {
        runners.push_back(std::string("'") + wasm + "'");
    }
    return runners;
}

std::string WithCrlf(const std::string& text) {
    std::string crlf;
    for (char c : text) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return crlf;
}

}  // namespace

// One file, one verdict: every runner and the window's --replay read a file
// alike, an editor's byte order mark and CRLF line ends as the plain file,
// anything after the end line refused. The window is run where it cannot
// open: a file it accepts gets as far as opening one.
TEST_F(ReplayRunnerTest, EveryReaderGivesAFileOneVerdict) {
    const std::string good = Record(LevelOneScript, 3).kept;
    const std::string fixture =
        ReadFile(PYROSKIP_SOURCE_DIR "/tests/replay/window_level5_auto.replay");
    const std::string bom = "\xEF\xBB\xBF";
    const std::string body = good.substr(good.find('\n') + 1);
    std::string longRunUp = good;
    longRunUp.replace(longRunUp.find("start "),
                      good.find('\n', good.find("start ")) - good.find("start "), "start 216001");
    std::string dayRunUp = longRunUp;
    dayRunUp.replace(dayRunUp.find("start 216001"), 12, "start 5183000");
    const struct {
        const char* what;
        std::string text;
        int status;        // the runner's with --verify: 0, 1 or 2
        const char* says;  // in the refusal's line, for status 2
    } cases[] = {
        {"as written", good, 0, ""},
        {"the window's old recording", fixture, 0, ""},
        {"a byte order mark", bom + good, 0, ""},
        {"CRLF line ends", WithCrlf(good), 0, ""},
        {"both", bom + WithCrlf(fixture), 0, ""},
        {"a comment added", "pyroskip replay 1\n# mine\n" + body, 1, ""},
        {"a mark in the middle", "pyroskip replay 1\n" + bom + body, 2, "'game' expected"},
        {"text after the end", good + "confirm\n", 2, "text after the end line"},
        {"a comment after the end", good + "# mine\n", 2, "text after the end line"},
        {"a blank line after the end", WithCrlf(good) + "\r\n", 2, "text after the end line"},
        {"a Latin-1 comment", "pyroskip replay 1\n# caf\xE9\n" + body, 2, "line 2: not UTF-8 text"},
        {"over an hour of run-up", longRunUp, 2, "line 4: a run-up of 216001 frames"},
        {"a day of run-up", dayRunUp, 2, "line 4: a run-up of 5183000 frames"},
        {"over 16 MiB", good + std::string(16 << 20, '#'), 2, "longer than 16 MiB"},
    };
    for (const auto& c : cases) {
        const std::string path = Write("r.replay", c.text);
        for (const std::string& runner : Runners()) {
            // Node itself crashes on leaving after the WebAssembly runner
            // held 16 MiB of input (status 139 in its child), whatever the
            // runner said: that case is the native runner's and the window's.
            if (c.text.size() > MaxReplayBytes && runner != Runners().front()) {
                continue;
            }
            const Result r = RunCommand(runner + " --replay '" + path + "' --verify");
            EXPECT_EQ(r.status, c.status) << c.what << " " << runner << ": " << r.err;
            if (c.status == 2) {
                EXPECT_EQ(r.err.find("pyroskip-sim: " + path + ": "), 0u)
                    << c.what << ": " << r.err;
                EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << ": " << r.err;
                EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.what << ": " << r.err;
            }
        }
        const Result window =
            RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=none '" PYROSKIP_GAME
                       "' --replay '" +
                       path + "'");
        if (c.status == 2) {
            EXPECT_EQ(window.status, 2) << c.what << ": " << window.err;
            EXPECT_EQ(window.err.find("pyroskip: " + path + ": "), 0u) << c.what;
            EXPECT_NE(window.err.find(c.says), std::string::npos) << c.what << ": " << window.err;
        } else {
            EXPECT_NE(window.err.find("cannot open a window"), std::string::npos)
                << c.what << ": " << window.err;
        }
    }
}
