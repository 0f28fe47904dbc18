// The colours the step window's panels and its printed pages share, named once: the highlight of
// the line or level the step is at, the loop line's shade while it has a jump to go on with, and
// the ink of printed text. Dark ink on every light fill, whatever the palette, so that a dark
// desktop theme keeps them readable.
#pragma once

#include <QColor>

namespace colours {

inline const QColor HighlightFill(255, 224, 102);
inline const QColor HighlightInk(0, 0, 0);
inline const QColor LoopFill(200, 230, 201);
// On paper the highlight is paler: a printer's yellow is strong.
inline const QColor PrintHighlight(255, 236, 179);
inline const QColor Ink(33, 33, 33);

} // namespace colours
