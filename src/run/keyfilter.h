// What a key typed into the start-square box does, decided on its one-byte code alone.
#pragma once

#include <cstddef>

namespace knight {

enum class KeyAction {
    Discard, // the key never reaches the text
    Pass,    // the key takes its normal effect
    Run,     // Enter on a complete text: run the search, then pass the key on
    Focus,   // Enter on a short text: give the box the focus, then pass the key on
};

// `code` is the key's one-byte character code 0..255 (any non-ASCII character counts as a code
// above 127); `length` is the byte length of the box's text before the key takes effect.
// Builds nothing but a letter a..e followed by a digit 1..5 when typed at the end: the length
// alone decides, never the caret or a selection.
constexpr KeyAction FilterStartSquareKey(int code, std::size_t length) {
    if (code == 8) // Backspace
        return KeyAction::Pass;
    if (code == 13) // Enter
        return length >= 2 ? KeyAction::Run : KeyAction::Focus;
    if (code >= '1' && code <= '5')
        return length == 1 ? KeyAction::Pass : KeyAction::Discard;
    if (code >= 'a' && code <= 'e')
        return length == 0 ? KeyAction::Pass : KeyAction::Discard;
    return KeyAction::Discard;
}

} // namespace knight
