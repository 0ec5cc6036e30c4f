/*
 * Checks a name in one pass, decoding its UTF-8 by hand so that characters are counted, not bytes.
 * The first problem met in the text is returned at once; the count is judged after the loop, so a
 * malformed long name is reported as malformed.
 */
#include "replay/player_name.h"

#include <cstdint>

const char* PlayerNameProblem(const std::string& name) {
    size_t characters = 0;
    for (size_t i = 0; i < name.size();) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        size_t length = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            length = 1;
            code = c;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            code = c & 0x07;
        } else {
            return "the name is not UTF-8";
        }
        if (i + length > name.size()) {
            return "the name is not UTF-8";
        }
        for (size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(name[i + k]);
            if ((next & 0xC0) != 0x80) {
                return "the name is not UTF-8";
            }
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by length: the least code that needs that many bytes. The bytes C0 AF decode to
        // 0x2F, below 0x80, and are refused as overlong.
        constexpr uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return "the name is not UTF-8";
        }
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
            return "the name has a control character";
        }
        i += length;
        ++characters;
    }
    if (characters == 0) {
        return "no name is given";
    }
    if (characters > MaxPlayerNameCharacters) {
        // The number is spelled out here and must follow MaxPlayerNameCharacters.
        return "the name is longer than 24 characters";
    }
    return nullptr;
}
