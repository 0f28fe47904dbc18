// The colours the picture windows share, named once: the highlight of the line, level or call
// the step is at, the frames the board puts around the squares a step concerns (and the tree
// around its calls), the loop line's shade while it has a jump to go on with, and the ink of
// text. Dark ink on every light fill, whatever the palette, so that a dark desktop theme keeps
// them readable.
#pragma once

#include <QColor>

namespace colours {

inline const QColor HighlightFill(255, 224, 102);
inline const QColor HighlightInk(0, 0, 0);
inline const QColor LoopFill(200, 230, 201);
// On paper the highlight is paler: a printer's yellow is strong.
inline const QColor PrintHighlight(255, 236, 179);
inline const QColor Ink(33, 33, 33);
// The square just entered, the square just left at a retreat, the square the knight is back on.
inline const QColor Entered(46, 125, 50);
inline const QColor Left(198, 40, 40);
inline const QColor Returned(123, 31, 162);

} // namespace colours
