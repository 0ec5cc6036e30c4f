#include "desktop/board_send.h"

#include "replay/player_name.h"
#include "submit/submit.h"

namespace {

// A notice line is about this wide in the overlay's font.
constexpr size_t NoticeCharacters = 90;

std::string Shortened(const std::string& text) {
    return text.size() <= NoticeCharacters ? text : text.substr(0, NoticeCharacters - 3) + "...";
}

}  // namespace

std::string SendToBoard(const std::string& url, const std::string& name,
                        const std::string& replay) {
    if (!SubmitAvailable()) {
        return "Sending to a board: not available in this build";
    }
    if (url.rfind("http://", 0) != 0) {
        return Shortened("The board setting needs an http:// URL, not " + url);
    }
    const char* problem = PlayerNameProblem(name);
    if (problem != nullptr) {
        return std::string("Set your name for the board (name = in the settings): ") + problem;
    }
    SubmitAnswer answer{0, ""};
    std::string error;
    if (!SubmitReplay(url, name, replay, &answer, &error)) {
        return Shortened("Not sent: " + error);
    }
    if (answer.status == 200 || answer.status == 201) {
        return Shortened(std::string(answer.status == 201 ? "On the board: " : "Already on it: ") +
                         answer.body);
    }
    return Shortened("The board refused it (" + std::to_string(answer.status) +
                     "): " + answer.body);
}
