// What the step window's printed documents share: portrait A4 pages at print resolution with
// even margins, the pictures' font, and paragraphs wrapped to the page's width.
#pragma once

#include "run/searchcode.h"

#include <QFont>
#include <QString>
#include <QStringList>

class QPainter;
class QPdfWriter;
struct StepView;

namespace print {

inline constexpr int Dpi = 300;

// Sets `pdf` up for portrait A4 pages at Dpi, titled `title`.
void SetUpA4(QPdfWriter& pdf, const QString& title);

QFont Font(qreal points, bool bold = false);

// Paints `text` wrapped to `width` from the top at `y`; returns the y below it.
qreal Paragraph(QPainter& painter, const QFont& font, const QString& text, qreal y, qreal width);
// How tall Paragraph paints `text`, painting nothing.
qreal ParagraphHeight(QPainter& painter, const QFont& font, const QString& text, qreal width);

// The code a page prints beside a step, as the code panel writes it for the run: a short
// procedure whole, of a whole program the search procedure from its header to the line after
// the one that returns, the loop's line with its jump. Nothing to print without lines.
struct Code {
    QStringList lines;
    int highlighted = -1; // in lines: the line the step carries out

    bool IsEmpty() const { return lines.isEmpty(); }
};

// The code of the step `view` shows, in `language` (for a run with a strategy, the program the
// code panel shows for it); nothing without a step.
Code CodeOf(const knight::SearchCodeLanguage& language, const StepView& view);

// Paints `code` in the code's font from `y`, the step's line shaded; returns the y below it.
qreal PaintCode(QPainter& painter, const Code& code, qreal y, qreal width);
// How tall PaintCode paints `code`.
qreal CodeHeight(const QPainter& painter, const Code& code);

} // namespace print
