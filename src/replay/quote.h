// Bad input shown in an error line: control characters escaped so that the
// line stays one line, and cut short so that a huge word does not make a
// huge line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Words of a script or a command line.
constexpr size_t QuotedWordBytes = 40;
// Paths, which are longer and still worth reading whole.
constexpr size_t QuotedPathBytes = 200;

// `text` with "\n", "\t", "\r" and "\xHH" for its control characters (C1
// controls and a byte order mark included) and for every byte that is not
// part of well-formed UTF-8, cut to at most `limit` bytes (never in the
// middle of a character) and then followed by "...".
std::string Quoted(std::string_view text, size_t limit = QuotedWordBytes);
