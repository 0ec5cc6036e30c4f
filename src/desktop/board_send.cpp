/*
 * Turns one send into one line for the player, stopping before the submission if the build cannot
 * send or the address is refused.
 */
#include "desktop/board_send.h"

#include "front/board_words.h"
#include "submit/submit.h"

std::string SendToBoard(const std::string& url, const std::string& name,
                        const std::string& replay) {
    if (!SubmitAvailable()) {
        return "Sending to a board: not available in this build";
    }
    std::string runs;
    const std::string problem = BoardRunsUrl(url, name, &runs);
    if (!problem.empty()) {
        return problem;
    }
    SubmitAnswer answer{0, ""};
    std::string error;
    // Status 0 marks a send that got no answer; the error then takes the body's place.
    if (!SubmitReplay(url, name, replay, &answer, &error)) {
        return BoardAnswerLine(0, error);
    }
    return BoardAnswerLine(answer.status, answer.body);
}
