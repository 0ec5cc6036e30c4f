/*
 * Decides whether a submitted replay goes on a board, and on which one. ReadSubmission makes the
 * checks that need only the text and fills in the run's hash, version, day and length;
 * JudgeSubmission then plays the parsed replay through and adds the result and the board. The
 * first check that fails sets the refusal's HTTP status and reason and ends the work, so the
 * costly replay comes after the cheap checks.
 */
#include "board/judge.h"

#include <openssl/evp.h>

#include <mutex>

#include "replay/daily.h"
#include "replay/player_name.h"
#include "replay/replay_run.h"
#include "sim/replay_check.h"

namespace {

// The game's records are the process's: one replay plays at a time.
std::mutex playing;

// Returns false so that a caller can set the refusal and leave in one statement.
bool Refuse(Refusal* refusal, int status, const std::string& reason) {
    *refusal = {status, reason};
    return false;
}

std::string Sha256(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    static const char* const hex = "0123456789abcdef";
    std::string out;
    // High half first: the byte 0x3f becomes "3f", and the 32 bytes of a digest become 64
    // characters.
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

}  // namespace

bool CheckPlayerName(const std::string& name, Refusal* refusal) {
    const char* problem = PlayerNameProblem(name);
    if (problem != nullptr) {
        return Refuse(refusal, 400,
                      name.empty() ? "a name is needed: POST /runs?name=NAME" : problem);
    }
    return true;
}

bool ReadSubmission(const std::string& body, Replay* replay, BoardRun* run, Refusal* refusal) {
    // Checked before parsing, so that an oversized body costs no more than this comparison.
    if (body.size() > MaxSubmissionBytes) {
        return Refuse(refusal, 413, "larger than 1 MiB");
    }
    std::string error;
    if (!ParseReplay(body, replay, &error)) {
        return Refuse(refusal, 400, "not a replay this board reads: " + error);
    }
    if (!replay->contentIntact) {
        return Refuse(refusal, 422, "edited: its lines do not match the hash in its end line");
    }
    // This also bounds how long JudgeSubmission plays the replay, and so how long others wait for
    // its lock.
    if (replay->totalFrames > MaxSubmissionFrames) {
        return Refuse(refusal, 413,
                      "longer than a game: " + std::to_string(replay->totalFrames) +
                          " frames, at most " + std::to_string(MaxSubmissionFrames));
    }
    if (replay->gameVersion != GameVersion) {
        return Refuse(refusal, 403,
                      "recorded by version " + replay->gameVersion +
                          ": the boards are for version " + GameVersion);
    }
    // Comments and blank lines do not make another run.
    run->hash = Sha256(FormatReplay(*replay));
    run->gameVersion = replay->gameVersion;
    run->daily = replay->daily;
    run->frames = replay->totalFrames;
    return true;
}

bool JudgeSubmission(const Replay& replay, const std::string& today, BoardRun* run,
                     Refusal* refusal) {
    // Compared as text, which follows the calendar only if both dates have fixed widths and the
    // year first: "2030-09-30" sorts before "2030-10-01".
    if (!replay.daily.empty() && replay.daily > today) {
        return Refuse(refusal, 422, "the daily challenge of " + replay.daily + " has not begun");
    }
    ReplayPlayer player{};
    {
        // Held only while the replay plays: the checks below read this call's own player.
        const std::lock_guard<std::mutex> lock(playing);
        PlayReplayThrough(replay, &player);
    }
    // A negative number means that no frame differed; frame 0 can be a bad one.
    if (player.firstBadFrame >= 0) {
        return Refuse(refusal, 422,
                      "checksum differs at frame " + std::to_string(player.firstBadFrame) +
                          ": the game does not play as recorded");
    }
    std::string reason;
    if (!CheckDailyGame(replay, player.watch, &reason)) {
        return Refuse(refusal, 422, "not the daily challenge: " + reason);
    }
    const GameOutcome& game = player.watch.lastFinished;
    if (!game.finished) {
        return Refuse(refusal, 422, "no game finished in it");
    }
    if (game.autoMode) {
        return Refuse(refusal, 403, "an AUTO game: AUTO games are on no board");
    }
    // Written only after the last check, so a refusal here leaves the run as ReadSubmission filled
    // it.
    run->level = game.level;
    run->won = game.won;
    run->hits = game.hitsTaken;
    run->lasted = game.endFrame - game.startFrame;
    run->endFrame = game.endFrame;
    // A level-5 game goes to "level/5"; a daily game goes to its day's board and not to its
    // level's.
    run->board =
        replay.daily.empty() ? "level/" + std::to_string(game.level) : "daily/" + replay.daily;
    return true;
}
