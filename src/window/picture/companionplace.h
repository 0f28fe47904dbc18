// Where a window beside the main one opens: on the main window's screen, beside it where there
// is room, never past the screen's edge and never over the main window's start-square box; or
// where the user left it last time, when that place is still on a screen. The rule is a plain
// function of rectangles, so that it can be tried on any screens; a small piece of glue applies
// it to a real window and remembers the window's place in the program's settings.
#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;

// Everything the rule looks at, in global coordinates, frames included.
struct CompanionLayout {
    QRect main;                      // the main window's frame
    QRect keep;                      // the part of the main window a companion never covers
    QList<QRect> screens;            // each screen's available geometry
    QSize wanted;                    // the companion's frame at the size it asks for
    std::optional<QRect> remembered; // where the companion was left last time
    QList<QRect> others;             // the other companions on screen, best left uncovered
};

// The companion's frame:
// - the remembered place when it overlaps a screen, moved and shrunk into the screen it overlaps
//   most;
// - otherwise on the screen the main window overlaps most, beside the main window: on its right
//   or on its left level with its top, or below or above it level with its left edge; on the
//   first of these sides with room for the companion, or for at least nine tenths of its width
//   (height, below or above), where it then takes the whole side; and of those the first that
//   covers none of the other companions;
// - otherwise over part of the main window, as large as it asks for where the screen allows,
//   never over `keep`, and covering as little of the main window as it can.
// Always within that screen, unless the screen is smaller than `keep` leaves room for.
QRect CompanionPlace(const CompanionLayout& layout);

// The place read back from the settings for a window whose frame is at least `least`: nothing
// for anything but a rectangle of sensible size on a plausible desktop (so that the default
// place is taken), and a size below `least` grown to it, so that the window is never too small
// to be seen or used.
std::optional<QRect> RememberedPlace(const QVariant& value, QSize least);

// Places `window`, a companion of `main`, by the rule above at its present size, before it is
// first shown; `keep` gives the part of the main window to keep clear, in global coordinates.
// A remembered place smaller than the window's minimum size, or than 200x150, is grown to it.
// From then on the window's place is remembered in the program's settings, under the window's
// object name, each time it is hidden and when the program ends.
void PlaceCompanion(QWidget& window, const QWidget& main, const std::function<QRect()>& keep);
