// Small text builders shared by the HTML report and the results list. The all-moves file, up to
// 200 MB, writes its lines straight into its buffer instead.
#pragma once

#include "engine/board.h"

#include <charconv>
#include <string>

namespace knight {

// Appends n in plain decimal.
inline void AppendNumber(std::string& out, long long n) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, static_cast<std::size_t>(res.ptr - buf));
}

// Appends n right-aligned in `width` characters, padded on the left with spaces, like "%*d";
// a longer number takes as many characters as it has digits.
inline void AppendPadded(std::string& out, long long n, int width) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, n);
    for (auto len = res.ptr - buf; len < width; ++len)
        out.push_back(' ');
    out.append(buf, static_cast<std::size_t>(res.ptr - buf));
}

// Appends a square as its letter and digit, "c3". Requires a square on the board.
inline void AppendSquare(std::string& out, Square s) {
    out.push_back(ColumnLetter(s.col));
    out.push_back(RowDigit(s.row));
}

inline constexpr char LineEnd[] = "\r\n";

} // namespace knight
