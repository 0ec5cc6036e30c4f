/*
 * Words both ends of sending a game to the board. BoardRunsUrl checks the board setting, then the
 * player's name, and writes the address only when both pass; BoardAnswerLine turns the status and
 * body that come back into one line for the player. They share no state, and Shortened keeps their
 * lines within a notice, apart from the line on a bad name.
 */
#include "front/board_words.h"

#include "replay/player_name.h"

namespace {

// A notice line is about this wide in the overlay's font.
constexpr size_t NoticeCharacters = 90;

std::string Shortened(const std::string& text) {
    // Longer text keeps its first 87 bytes, so that with the dots it is exactly 90.
    return text.size() <= NoticeCharacters ? text : text.substr(0, NoticeCharacters - 3) + "...";
}

// Everything but the unreserved characters, percent-encoded as UTF-8 bytes.
std::string QueryValue(const std::string& text) {
    static const char* const Hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Where char is signed, a byte from 128 up would be negative and index outside Hex. A
        // space, 32, becomes %20: 32 >> 4 is 2, 32 & 15 is 0.
        const unsigned char byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' ||
            byte == '~') {
            out += c;
        } else {
            out += '%';
            out += Hex[byte >> 4];
            out += Hex[byte & 15];
        }
    }
    return out;
}

}  // namespace

std::string BoardRunsUrl(const std::string& board, const std::string& name, std::string* url) {
    const std::string scheme = "http://";
    if (board.rfind(scheme, 0) != 0 || board.size() == scheme.size()) {
        return Shortened("The board setting needs an http:// URL, not " + board);
    }
    const char* problem = PlayerNameProblem(name);
    if (problem != nullptr) {
        return std::string("Set your name for the board (name = in the settings): ") + problem;
    }
    std::string base = board;
    // Stops at the scheme's colon at the latest, so base never runs empty.
    while (base.back() == '/') {
        base.pop_back();
    }
    *url = base + "/runs?name=" + QueryValue(name);
    return "";
}

std::string BoardAnswerLine(int status, const std::string& body) {
    std::string line = body;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    if (status == 0) {
        return Shortened("Not sent: " + line);
    }
    if (status == 200 || status == 201) {
        return Shortened(std::string(status == 201 ? "On the board: " : "Already on it: ") + line);
    }
    return Shortened("The board refused it (" + std::to_string(status) + "): " + line);
}
