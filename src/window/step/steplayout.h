// The step window's sizes: how large its texts are for the window's size and the zoom, whether
// the board stands beside the rest or above it, and the zoom's steps.
#pragma once

#include "steppanel.h"

#include <QSize>

class QWidget;

// The zoom's steps in percent, as a browser's; 100 is the size the window's size gives.
inline constexpr int ZoomSteps[] = {50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};

// The step of the zoom nearest to `percent`; 100 for anything that is no zoom at all.
int NearestZoom(int percent);
// The next step up or down from `percent`, or `percent` at either end.
int ZoomIn(int percent);
int ZoomOut(int percent);

// The texts grow with the window, so that a full screen on a projector is read from the back of
// a room: on a 1366x768 screen the words are 30 px high and the panels 20 px. A tall window is
// measured against the same screen turned upright. Never below what a desk reads, before the
// zoom.
TextSizes SizesFor(QSize window, bool wide, int zoom);

// Sets `widget`'s text `pixels` high, bold or not, in its own family; nothing when it is so
// already, since a new font lays the widget out anew.
void SetTextSize(QWidget& widget, int pixels, bool bold = false);

// A window is wide when a board as high as the window leaves the words and panels room beside it.
bool IsWideSize(QSize size);

// The height of the 25 squares that a class reads from the back of a room, and that a full
// screen of 1366x768, a common projector's, can give them.
inline constexpr double ClassSquares = 560;
