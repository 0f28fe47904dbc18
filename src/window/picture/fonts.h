// The faces the pictures and the windows beside the main one draw their texts in, named by family
// so that they look the same whatever else a machine has: the system's "monospace" is Noto Sans
// Mono on one desktop and DejaVu Sans Mono on the next, and Windows has neither family. Both come
// from Liberation 2 (SIL Open Font License 1.1), which the Debian package depends on and the
// Windows packages carry beside the program. The main window keeps the fonts its form names.
#pragma once

#include <QFont>
#include <QString>

namespace fonts {

// The families, for what names a face by text (an SVG's font-family).
QString SansFamily();
QString MonoFamily();

// The sans at `pixels` pixels (0: the size a widget gives it), and the monospace, the code's.
QFont Sans(int pixels = 0);
QFont Mono();

// An SVG font-family list: the sans, then the face of its metrics that a browser finds on most
// systems, then the generic family, so that no viewer falls back to a serif face. A face that was
// drawn in instead of the sans, `drawn`, comes first.
QString SvgSansFamilies(const QString& drawn = SansFamily());

// Adds the faces in the folder "fonts" beside the program, where a package carries them, to the
// application's. Before any window is made, after the QGuiApplication; nothing when the folder
// is not there.
void LoadShippedFonts();

} // namespace fonts
