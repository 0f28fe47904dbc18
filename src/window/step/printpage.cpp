/*
 * Prepares an A4 document and lays text and code on it. The drawing functions take the y at which
 * to start and return the y at which they end, so that blocks can be stacked; their measuring
 * partners give the same heights without drawing. CodeOf turns a search step into the lines and
 * the highlighted index that the code functions take.
 */
#include "printpage.h"

#include "codepanel.h"
#include "fonts.h"
#include "stepview.h"

#include "colours.h"

#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace print {

namespace {

constexpr qreal MarginMm = 15;

// A program of more lines than this prints its search procedure alone.
constexpr std::size_t WholeProgramLines = 20;

} // namespace

// Call this before a painter opens on the writer, as the first page takes its layout then. Margins
// of 15 mm leave 180 of the page's 210 mm for the width.
void SetUpA4(QPdfWriter& pdf, const QString& title) {
    pdf.setResolution(Dpi);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm),
                                  QPageLayout::Millimeter));
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("knight5"));
}

QFont Font(qreal points, bool bold) {
    QFont font = fonts::Sans();
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

qreal Paragraph(QPainter& painter, const QFont& font, const QString& text, qreal y, qreal width) {
    painter.setFont(font);
    // The box is far taller than a page, so only the width limits the text.
    const QRectF box(0, y, width, 1e6);
    const QRectF used = painter.boundingRect(box, Qt::TextWordWrap | Qt::AlignLeft, text);
    painter.drawText(box, Qt::TextWordWrap | Qt::AlignLeft, text);
    // The text starts at the top of the box, so a text 40 high drawn at y = 100 returns 140.
    return used.bottom();
}

qreal ParagraphHeight(QPainter& painter, const QFont& font, const QString& text, qreal width) {
    painter.save();
    painter.setFont(font);
    const QRectF used =
        painter.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap | Qt::AlignLeft, text);
    painter.restore();
    // The box starts at 0, so its bottom is the height itself.
    return used.bottom();
}

Code CodeOf(const knight::SearchCodeLanguage& language, const StepView& view) {
    // This also guards the read of picture.step below.
    if (!view.HasStep())
        return {};
    // The start square as the code panel takes it: move 1 of every path but the last step's.
    knight::Square start =
        view.picture.length > 0 ? view.picture.path[0] : view.picture.step->square;
    // A square off the board is replaced by the corner, so LineFor gets one that lies on it.
    if (!view.board.Contains(start))
        start = {1, 1};
    std::size_t first = 0;
    std::size_t last = language.lines.size() - 1;
    // 20 lines are printed whole; from 21 on, only those from the header to one past
    // ClearAndReturn, or to the last line if that comes sooner.
    if (language.lines.size() > WholeProgramLines) {
        first = language.Line(knight::CodeLine::Header);
        last = std::min(last, language.Line(knight::CodeLine::ClearAndReturn) + 1);
    }
    Code code;
    for (std::size_t i = first; i <= last; ++i) {
        QString line = QString::fromStdString(language.LineFor(i, view.board, start));
        if (i == language.Line(knight::CodeLine::Loop))
            line += LoopNote(view.line.jump);
        code.lines << line;
    }
    code.highlighted = static_cast<int>(language.Line(view.line.line) - first);
    return code;
}

namespace {

// Shared by CodeHeight and PaintCode, so that both work with the same row height.
QFont CodeFont() {
    QFont font = fonts::Mono();
    font.setPointSizeF(9.5);
    return font;
}

} // namespace

qreal CodeHeight(const QPainter& painter, const Code& code) {
    // The metrics are taken for the painter's device, since its resolution differs from the
    // screen's.
    return QFontMetricsF(CodeFont(), painter.device()).lineSpacing() *
           static_cast<qreal>(code.lines.size());
}

qreal PaintCode(QPainter& painter, const Code& code, qreal y, qreal width) {
    QFont font = CodeFont();
    // Measured once with the plain font, so a bold row is no taller and the total agrees with
    // CodeHeight.
    const qreal row = QFontMetricsF(font, painter.device()).lineSpacing();
    for (qsizetype i = 0; i < code.lines.size(); ++i) {
        const QRectF cell(0, y + row * static_cast<qreal>(i), width, row);
        const bool step = i == code.highlighted;
        if (step)
            painter.fillRect(cell, colours::PrintHighlight);
        // Set on every row, because the font object is reused and would otherwise stay bold after
        // the step's line.
        font.setBold(step);
        painter.setFont(font);
        painter.setPen(colours::Ink);
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, code.lines[i]);
    }
    return y + row * static_cast<qreal>(code.lines.size());
}

} // namespace print
