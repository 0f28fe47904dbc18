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

// The sans and the monospace face at `pixels` pixels (0: the size Qt gives a new font).
QFont Sans(int pixels = 0);
QFont Mono(int pixels = 0);

// An SVG font-family list: the sans, then the face of its metrics that a browser finds on most
// systems, then the generic family, so that no viewer falls back to a serif face. A face that was
// drawn in instead of the sans, `drawn`, comes first.
QString SvgSansFamilies(const QString& drawn = SansFamily());

// The folder, beside the program, that the packages that carry the faces put them in.
QString ShippedFolder();

// Adds the faces in ShippedFolder() to the application's, when the folder is there; returns how
// many files were added. Before any window is made, after the QGuiApplication.
int LoadShippedFonts();

} // namespace fonts
