/*
 * Lays a step of the search out on a page and returns it as PDF bytes built in memory. A running y
 * goes down the page: each block is drawn at it and moves it on. The board is scaled to leave room
 * for the text below, and the call stack comes last, split into columns to suit the height that
 * remains.
 */
#include "handout.h"

#include "printpage.h"
#include "stepwords.h"

#include "colours.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

using print::Dpi;
using print::Font;
using print::Paragraph;
using print::ParagraphHeight;

QByteArray HandoutPdf(const StepPicture& picture, const QString& startSquare, const QString& words,
                      const knight::CallStack& stack, const print::Code& code) {
    // Without a step the caller gets an empty array, not a blank page.
    if (!picture.step.has_value())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    print::SetUpA4(pdf, picture.title);

    QPainter painter(&pdf);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colours::Ink);
    const qreal width = pdf.width();
    const qreal height = pdf.height();
    const qreal gap = Dpi / 6.0; // a sixth of an inch

    qreal y = Paragraph(painter, Font(18, true), picture.title, 0, width);
    y = Paragraph(painter, Font(13), QStringLiteral("Начальное поле: ") + startSquare, y, width);
    y += gap;

    // The board over about half the page, centred, as the step window draws it; with the code
    // below it, over what the words, the code and a stack of a few rows leave.
    const StepScene scene(picture);
    const QSizeF size = scene.Size();
    qreal room = height * 0.5;
    if (!code.IsEmpty()) {
        // Room for ten stack rows, measured on the PDF device with the same font and 1.15 spacing
        // as the rows drawn below. The code heading's height is counted twice in the sum that
        // follows, once for the stack's heading.
        const qreal stackRows = 10 * QFontMetricsF(Font(11), &pdf).lineSpacing() * 1.15;
        room = std::min(
            room, height - y - ParagraphHeight(painter, Font(12), words, width) -
                      ParagraphHeight(painter, Font(13, true), QStringLiteral("Код"), width) * 2 -
                      print::CodeHeight(painter, code) - stackRows - 4 * gap);
    }
    // The smaller ratio keeps the proportions and fits both ways: a 400 by 500 scene in 8000 by
    // 5000 gives 20 and 10, so it is drawn at 10, 4000 wide and 2000 from the left.
    const qreal scale = std::min(width / size.width(), room / size.height());
    painter.save();
    painter.translate((width - size.width() * scale) / 2, y);
    scene.Paint(painter, scale);
    painter.restore();
    y += size.height() * scale + gap;
    painter.setPen(colours::Ink);

    y = Paragraph(painter, Font(12), words, y, width);
    y += gap;

    if (!code.IsEmpty()) {
        y = Paragraph(painter, Font(13, true), QStringLiteral("Код поиска"), y, width);
        y = print::PaintCode(painter, code, y, width) + gap;
    }

    // The stack, its levels down the columns, the innermost one marked.
    y = Paragraph(painter, Font(13, true), QStringLiteral("Стек вызовов"), y, width);
    const QFont rowFont = Font(11);
    const qreal row = QFontMetricsF(rowFont, &pdf).lineSpacing() * 1.15;
    // At least one row, however little height is left, so that the division below has a divisor.
    const int rowsFit = std::max(1, static_cast<int>((height - y) / row));
    const int columns = std::max(1, (stack.depth + rowsFit - 1) / rowsFit);
    // Rounding up twice evens the columns out: 25 levels with room for 10 rows make 3 columns of
    // 9, 9 and 7. An empty stack gives 0 rows, but then the loop that divides by it never runs.
    const int rows = (stack.depth + columns - 1) / std::max(1, columns);
    // One or two columns still take only a third of the width each.
    const qreal columnWidth = width / std::max(3, columns);
    if (stack.depth == 0)
        Paragraph(painter, rowFont, QStringLiteral("пуст: поиск окончен"), y, width);
    for (int i = 0; i < stack.depth; ++i) {
        // Levels run down a column first: with 9 rows, level 10 falls in column 1, row 1.
        const QRectF cell(columnWidth * (i / rows), y + row * (i % rows), columnWidth, row);
        const bool innermost = i == stack.highlighted;
        if (innermost)
            painter.fillRect(cell.adjusted(0, 0, -gap / 2, 0), colours::PrintHighlight);
        painter.setFont(Font(11, innermost));
        painter.drawText(cell.adjusted(gap / 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         StackRowText(stack.frames[static_cast<std::size_t>(i)]));
    }
    // Ending the painter makes the writer finish the document, so it must come before the bytes
    // are returned.
    painter.end();
    return bytes;
}
