// A number asked of the user, as the go-to dialogs ask it: the question, the answer checked, the
// question asked again with the refused text named, until a number is taken or the user
// cancels. The dialog opens over the window the question came from and gives the keyboard back
// to the widget that had it, so that asking never leaves the user in another window. It does not
// wait for its answer: a web page cannot nest an event loop, so the answer comes to a function
// once given, here as in the page.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class QWidget;

// Asks for a number: the dialog's title, the question, and the text to start from. Returns the
// text as typed, unchecked, or nothing when the user cancelled. Tests put a scripted one in
// place of the dialog.
using NumberAsker = std::function<std::optional<QString>(const QString& title, const QString& label,
                                                         const QString& text)>;

// The texts of one number dialog; in the label %1 is the highest number, in the refusal %1 the
// highest number and %2 the refused text.
struct NumberQuestion {
    const char* title;
    const char* label;
    const char* refusal;
};

// What a number's text stands for, or nothing when it is no number of 1..last.
using NumberParser = std::function<std::optional<std::int32_t>(std::string_view text)>;

// The number the user gave; not called when the user cancelled.
using NumberTaken = std::function<void(std::int32_t number)>;

// Asks `question` until `parse` takes the answer, starting from `current` (none when 0), and
// gives the number to `taken`. With an `asker`, asks it, and is done before it returns. With
// none, opens an input dialog over the window of `from` (which may be null: no parent) and
// returns at once; `taken` is called later, from the event loop, once a number is given. The whole
// program waits for the answer as it would for a modal dialog, but no event loop is nested.
void AskNumber(const NumberAsker& asker, QWidget* from, const NumberQuestion& question,
               std::int32_t last, std::int32_t current, const NumberParser& parse,
               NumberTaken taken);
