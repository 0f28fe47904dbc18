// The whole search tree on one landscape A4 page, for a lesson to hand out or pin up: the title
// and the counters of the step shown over it, the move numbers down its left side, and the tree
// drawn by the same routine as the screen's, in units of the page's own that the painter scales
// to the paper. A lesson board's tree (3x4 from a1: 67 calls) gets circles labelled with their
// squares; a larger one the same picture the screen shows when zoomed out, bands and all.
#pragma once

#include "run/searchtree.h"
#include "treepicture.h"

#include <QByteArray>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

// Where the page's parts stand, in its units. Plain value.
struct TreePage {
    static constexpr qreal MarginMm = 12;
    static constexpr qreal PaperWidthMm = 297; // A4, landscape
    static constexpr qreal PaperHeightMm = 210;

    QSizeF size;      // inside the margins
    qreal unitMm = 0; // millimetres a unit takes on paper
    qreal titleY = 0; // the title's middle, then the counters'
    qreal countersY = 0;
    qreal movesX = 0; // the middle of the column of move numbers
    QRectF tree;      // where `frame` stands
    TreeFrame frame;  // the whole tree
};

TreePage TreePageFor(const knight::SearchTree& tree);

// Paints the page on `painter`, whose device is `width` of its pixels across and the page's
// proportions.
void PaintTreePage(QPainter& painter, qreal width, const knight::SearchTree& tree,
                   const TreeMarks& marks, const QString& title, const QString& counters);

// The page as a PDF document titled `title`, with `counters` under the title and `marks` on the
// tree; its bytes, made in memory, for the caller to write whole.
QByteArray TreePdf(const knight::SearchTree& tree, const TreeMarks& marks, const QString& title,
                   const QString& counters);
