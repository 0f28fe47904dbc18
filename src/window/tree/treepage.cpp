/*
 * Lays the search tree out on one landscape sheet and paints it there. TreePageFor turns the
 * tree's leaf count into a page in units of its own; PaintTreePage computes that layout, scales
 * the painter to it and draws in those units; TreePdf sends the same painting into a PDF held in
 * memory. Nothing is kept between calls, so the layout depends on the tree alone.
 */
#include "treepage.h"

#include "fonts.h"
#include "treecanvas.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace {

constexpr int Dpi = 300;
// Units a leaf takes: its circle is then about a third of it across, with its square's name in
// it. The page is at least so many units wide, so that a small tree is not drawn huge.
constexpr qreal LeafUnits = 36;
constexpr qreal LeastWidth = 1000;
constexpr qreal TitlePixels = 18;
constexpr qreal CountersPixels = 12;
constexpr qreal MovePixels = 11;
constexpr qreal MovesColumn = 56;

} // namespace

TreePage TreePageFor(const knight::SearchTree& tree) {
    TreePage page;
    const qreal paperWidth = TreePage::PaperWidthMm - 2 * TreePage::MarginMm;
    const qreal paperHeight = TreePage::PaperHeightMm - 2 * TreePage::MarginMm;
    const qreal leaves = std::max(tree.TotalLeaves(), 1);
    // Twenty-five leaves ask for 56 + 900 + 36 = 992 units and get the least 1000; twenty-six get
    // 1028. From there on the page grows with the tree and each unit shrinks on paper.
    const qreal width =
        std::max(LeastWidth, MovesColumn + leaves * LeafUnits + 2 * TreeFrame::Margin);
    page.size = QSizeF(width, width * paperHeight / paperWidth);
    page.unitMm = paperWidth / width;
    page.titleY = TitlePixels * 0.7;
    page.countersY = page.titleY + TitlePixels * 0.6 + CountersPixels;
    const qreal top = page.countersY + CountersPixels * 1.5;
    page.movesX = MovesColumn / 2;
    page.tree = QRectF(MovesColumn, top, width - MovesColumn, page.size.height() - top);
    page.frame.size = page.tree.size();
    page.frame.left = 0;
    // Comes to LeafUnits once the tree sets the width; under the least width the leaves spread,
    // ten of them to (944 - 36) / 10 = 90.8 units each.
    page.frame.scale = (page.tree.width() - 2 * TreeFrame::Margin) / leaves;
    page.frame.height = std::max(tree.Height(), 1);
    return page;
}

void PaintTreePage(QPainter& painter, qreal width, const knight::SearchTree& tree,
                   const TreeMarks& marks, const QString& title, const QString& counters) {
    const TreePage page = TreePageFor(tree);
    // The page's units to the paper's dots: one factor both ways, the page having the
    // paper's proportions.
    const qreal dots = width / page.size.width();
    painter.scale(dots, dots);
    const auto line = [&](qreal y, const QString& text, qreal pixels, bool bold) {
        painter.setFont(fonts::Sans());
        QFont font = painter.font();
        font.setPixelSize(qRound(pixels));
        font.setBold(bold);
        painter.setFont(font);
        painter.setPen(treecolours::Ink);
        painter.drawText(QRectF(0, y - pixels, page.size.width(), 2 * pixels), Qt::AlignCenter,
                         text);
    };
    line(page.titleY, title, TitlePixels, true);
    line(page.countersY, counters, CountersPixels, false);
    PainterCanvas canvas(painter);
    for (int move = 1; move <= page.frame.height; ++move)
        canvas.Text({page.movesX, page.tree.top() + page.frame.Y(move)},
                    QStringLiteral("ход %1").arg(move), treecolours::Edge, MovePixels, false);
    // The origin moves to the tree's corner only now: the texts above stand in page units, and the
    // move numbers add the tree's top themselves. Neither this shift nor the scaling is undone for
    // the caller.
    painter.translate(page.tree.topLeft());
    PaintTree(tree, page.frame, marks, canvas);
}

QByteArray TreePdf(const knight::SearchTree& tree, const TreeMarks& marks, const QString& title,
                   const QString& counters) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter first, then the writer, and the end of the document is
        // written only then; `bytes` returned before that would be cut short.
        QPdfWriter pdf(&buffer);
        pdf.setResolution(Dpi);
        const qreal m = TreePage::MarginMm;
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                      QMarginsF(m, m, m, m), QPageLayout::Millimeter));
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("knight5"));
        QPainter painter(&pdf);
        PaintTreePage(painter, pdf.width(), tree, marks, title, counters);
    }
    return bytes;
}
