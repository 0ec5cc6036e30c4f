#include "replay/quote.h"

namespace {

// Length of the well-formed UTF-8 character at the start of `text`, or 0:
// no overlong forms, surrogates or code points past U+10FFFF.
size_t CharacterLength(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    if (length == 0 || text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// Shown as it is: printable ASCII and well-formed characters other than the
// C1 controls (U+0080 to U+009F) and the byte order mark (U+FEFF), which a
// terminal would act on or hide.
size_t PrintableLength(std::string_view text) {
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        return lead >= 0x20 && lead != 0x7F ? 1 : 0;
    }
    const size_t length = CharacterLength(text);
    const bool c1 = length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0;
    const bool mark = text.substr(0, length) == "\xEF\xBB\xBF";
    return c1 || mark ? 0 : length;
}

}  // namespace

std::string Quoted(std::string_view text, size_t limit) {
    static const char Hex[] = "0123456789abcdef";
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t length = PrintableLength(text.substr(i));
        char escape[4] = {'\\', 'x', Hex[c >> 4], Hex[c & 15]};
        size_t escapeLength = 4;
        if (c == '\n' || c == '\t' || c == '\r') {
            escape[1] = c == '\n' ? 'n' : c == '\t' ? 't' : 'r';
            escapeLength = 2;
        }
        const std::string_view piece =
            length > 0 ? text.substr(i, length) : std::string_view(escape, escapeLength);
        // Whole characters only, so a cut never splits one.
        if (out.size() + piece.size() > limit) {
            return out + "...";
        }
        out += piece;
        i += length > 0 ? length : 1;
    }
    return out;
}
