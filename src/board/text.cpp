/*
 * Builds JSON and HTML text by appending to strings, with no state kept between calls. Both JSON
 * builders pass their string values through JsonString, which adds the surrounding quotes itself,
 * and write numbers bare. HtmlText escapes only, so its caller supplies any quotes.
 */
#include "board/text.h"

#include <cstdio>

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as below
        // 0x20; unsigned, it passes through unchanged.
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            out += escape;
        } else if (c == '<' || c == '>' || c == '&') {
            // Safe inside a page's script too.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string HtmlText(const std::string& text) {
    std::string out;
    // A single pass over the input, so the ampersands added here are not escaped again.
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string RefusalJson(int status, const std::string& reason) {
    return "{\"status\":" + std::to_string(status) + ",\"error\":" + JsonString(reason) + "}\n";
}

// An empty daily becomes null, and id 7 gives the replay path /runs/7/replay. Unlike a refusal,
// the object ends without a newline.
std::string RunJson(const BoardRun& run) {
    return "{\"id\":" + std::to_string(run.id) + ",\"name\":" + JsonString(run.name) +
           ",\"board\":" + JsonString(run.board) + ",\"rank\":" + std::to_string(run.rank) +
           ",\"level\":" + std::to_string(run.level) +
           ",\"daily\":" + (run.daily.empty() ? std::string("null") : JsonString(run.daily)) +
           ",\"won\":" + (run.won ? "true" : "false") + ",\"hits\":" + std::to_string(run.hits) +
           ",\"frames_lasted\":" + std::to_string(run.lasted) +
           ",\"end_frame\":" + std::to_string(run.endFrame) +
           ",\"frames\":" + std::to_string(run.frames) +
           ",\"version\":" + JsonString(run.gameVersion) + ",\"hash\":" + JsonString(run.hash) +
           ",\"replay\":" + JsonString("/runs/" + std::to_string(run.id) + "/replay") + "}";
}
