// How a message shows text that came from the user or from outside the program: a typed answer,
// an argument of the command line, the program's own name as it was started. Such text may hold
// anything, and a message must still say exactly what was refused and must not be turned into
// something else by it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace knight {

// Which characters of a text a message shows as their codes, <U+0430>, rather than as they are.
// In both modes: every character that acts on the display or cannot be seen (control characters,
// so no escape sequence reaches a terminal; format characters, so no right-to-left override turns
// the message round and no zero-width character hides; unassigned and private-use characters;
// line and paragraph separators; every space but the ASCII one, which it would pass for), and
// '<', '&' and '…': each '<' then starts a code, so a widget that guesses at HTML never takes the
// text for it, and a "…" in the message can only be the one that says the text was cut. Bytes that
// are not well-formed UTF-8 show as <U+FFFD>.
enum class Coding {
    // Letters, digits, marks, punctuation and symbols of every script as they are: «--квадрат»
    // reads as typed. For names and texts that the user is meant to read: an unknown option, an
    // extra argument, a file name.
    Invisible,
    // Every character but printable ASCII as its code, so that a look-alike letter shows as what
    // it is: a Cyrillic «а1» as <U+0430>1. For a text that is valid only in ASCII and is refused
    // because it is not (the start square, a number typed into a dialog).
    NonAscii,
};

// `text` (UTF-8, possibly broken) as a message shows it, coded as `coding` says.
//
// At most `limit` characters as shown, a code counting its length: what does not fit is left out, a
// character or a code whole, and the result then ends in "…".
std::string ShownText(std::string_view text, std::size_t limit, Coding coding = Coding::NonAscii);

} // namespace knight
