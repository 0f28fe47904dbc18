// How a message shows text that came from the user: a typed answer, an argument of the command
// line. Such text may hold anything, and a message must still say exactly what was refused.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace knight {

// `text` (UTF-8, possibly broken) as a message shows it: printable ASCII as it is, every other
// character as its code, <U+0430>, so that a right-to-left override cannot turn the message
// round, an escape sequence cannot reach a terminal, and an invisible or look-alike character
// cannot pass for what it imitates. '<' and '&' are written as codes too: each '<' then starts a
// code, and a widget that guesses at HTML never takes the text for it. Bytes that are not
// well-formed UTF-8 show as <U+FFFD>.
//
// At most `limit` characters as shown, a code counting its length: what does not fit is left
// out, a code whole, and the result then ends in "…", which cannot come from the text (a typed
// "…" shows as <U+2026>).
std::string ShownText(std::string_view text, std::size_t limit);

} // namespace knight
