// A list whose highlighted row is the search's, not the user's (the code's line, the stack's
// call). A list's current row is what a screen reader reads in it, and it also counts as focused:
// so the highlighted row is the current row only while the list has the keyboard focus, and out
// of focus the list has none, and claims no focus it does not have.
#pragma once

#include <QListWidget>

#include <functional>

namespace listfocus {

// Makes the row `highlighted` gives the list's current row when the list gets the focus, and
// clears it when the list loses it; the list owns what this installs.
void Install(QListWidget* list, std::function<int()> highlighted);

// The highlight has moved to `row` (-1 for none): the current row follows while the list has the
// focus.
void Follow(QListWidget* list, int row);

} // namespace listfocus
