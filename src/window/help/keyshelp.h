// F1 in each of the program's windows: a dialog with that window's keys and what they do, as
// plain lines of text in a read-only field that takes the focus, so that a screen reader reads it
// line by line as a sighted user reads it.
#pragma once

#include <QString>

class QWidget;

namespace keyshelp {

// The program's windows, each with keys of its own.
enum class Window { Main, Overview, Step, Tree };

// The help of `window`: a title line, then one line per key.
QString Text(Window window);

// Gives `widget` (a top-level window) the F1 key that opens the help of `window` over it.
void Attach(QWidget* widget, Window window);

// Opens the help of `window` over `parent` and returns at once; the dialog deletes itself when
// closed.
QWidget* Show(QWidget* parent, Window window);

} // namespace keyshelp
