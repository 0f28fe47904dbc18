// What the step window's printed documents share: portrait A4 pages at print resolution with
// even margins, the pictures' font, and paragraphs wrapped to the page's width.
#pragma once

#include <QFont>
#include <QString>

class QPainter;
class QPdfWriter;

namespace print {

inline constexpr int Dpi = 300;

// Sets `pdf` up for portrait A4 pages at Dpi, titled `title`.
void SetUpA4(QPdfWriter& pdf, const QString& title);

QFont Font(qreal points, bool bold = false);

// Paints `text` wrapped to `width` from the top at `y`; returns the y below it.
qreal Paragraph(QPainter& painter, const QFont& font, const QString& text, qreal y, qreal width);

} // namespace print
