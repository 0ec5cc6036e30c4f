/*
 * Makes text fit for a one-line message: control bytes become escapes such as \n or \x1b, and text
 * that would pass the limit is cut and ends in "...".
 */
#include "sim/quote.h"

namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string Quoted(std::string_view text, size_t limit) {
    std::string out;
    size_t i = 0;
    for (; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        char piece[5] = {static_cast<char>(c), '\0'};
        if (c == '\n' || c == '\t' || c == '\r') {
            piece[0] = '\\';
            piece[1] = c == '\n' ? 'n' : c == '\t' ? 't' : 'r';
            piece[2] = '\0';
        } else if (c < 0x20 || c == 0x7F) {
            static const char Hex[] = "0123456789abcdef";
            piece[0] = '\\';
            piece[1] = 'x';
            piece[2] = Hex[c >> 4];
            piece[3] = Hex[c & 15];
            piece[4] = '\0';
        }
        // An escape goes in whole or not at all. The limit does not count the closing dots, so a
        // cut result can be three bytes longer.
        if (out.size() + std::char_traits<char>::length(piece) > limit) {
            break;
        }
        out += piece;
    }
    if (i == text.size()) {
        return out;
    }
    // Never half a UTF-8 character: its bytes went out one for one.
    while (i > 0 && IsContinuationByte(text[i])) {
        // For the bytes C3 A9 and limit 1, out holds C3 and i stands on A9; one step back drops
        // C3, and only the dots remain.
        --i;
        out.pop_back();
    }
    return out + "...";
}
