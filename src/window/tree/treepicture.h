// The search tree as a picture: where each call stands for a given zoom and scroll, and the one
// routine that draws it, on the screen and into the files alike, through a small canvas.
//
// Calls are laid out by their leaves: every call with no child takes one unit of width, in the
// order the search made them, and every other call stands over the middle of its leaves. Moves
// go down, one row each. Where a subtree is narrower than a pixel or two, one band stands for
// all of it, from its call's row to its deepest call's, so that no part of the tree vanishes at
// any zoom; only the subtrees in sight are visited, so a frame costs what it shows.
#pragma once

#include "run/searchtree.h"

#include "colours.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>

// The colours of the tree, those of the board's frames among them, so that a call is marked as
// its square is on the board.
namespace treecolours {
inline const QColor Background(255, 255, 255);
inline const QColor& Ink = colours::Ink;
inline const QColor Edge(120, 120, 120);
inline const QColor Node(250, 250, 250);
inline const QColor DeadEnd(239, 154, 154);
inline const QColor Tour(129, 199, 132);
inline const QColor Band(150, 150, 150);
inline const QColor TourBand(67, 160, 71);
inline const QColor Cut(121, 85, 72); // as the board crosses out a cut branch
inline const QColor& Highlight = colours::HighlightFill;
inline const QColor& Entered = colours::Entered; // as the board frames its squares
inline const QColor& Left = colours::Left;
inline const QColor& Returned = colours::Returned;
// A colour as the part of the tree not searched yet shows it.
QColor Pale(const QColor& c);
} // namespace treecolours

// What a picture of the tree is drawn on: the screen's painter, or an SVG file.
class TreeCanvas {
public:
    virtual ~TreeCanvas() = default;
    virtual void Line(QPointF from, QPointF to, const QColor& colour, qreal width) = 0;
    virtual void Circle(QPointF centre, qreal radius, const QColor& fill, const QColor& stroke,
                        qreal strokeWidth) = 0;
    virtual void Rect(const QRectF& rect, const QColor& fill) = 0;
    // `text` centred on `centre`, `pixels` high.
    virtual void Text(QPointF centre, const QString& text, const QColor& colour, qreal pixels,
                      bool bold) = 0;
};

// Where the tree lies in a picture of `size` pixels: `left` is the leaf unit at the picture's
// left margin and `scale` the pixels a leaf unit takes. Plain value.
struct TreeFrame {
    static constexpr qreal Margin = 18; // on every side, for the end circles and labels

    QSizeF size;
    double left = 0;
    double scale = 1;
    int height = 1; // the tree's rows: its deepest move

    qreal X(double unit) const { return Margin + (unit - left) * scale; }
    double Unit(qreal x) const { return left + (x - Margin) / scale; }
    qreal RowPixels() const;
    qreal Y(int move) const { return Margin + (move - 1) * RowPixels(); }
    // The radius of a call's circle at this zoom: a dot when calls are close, a labelled circle
    // when there is room.
    qreal Radius() const;
};

// Where a call's circle stands.
QPointF NodeCentre(const knight::SearchTree& tree, const TreeFrame& frame, knight::TreeNode n);

// What the picture shows besides the tree: the replay's step, and whether the calls it has not
// made yet are drawn pale or left out.
struct TreeMarks {
    std::int32_t step = 0; // 0: before the first step
    bool whole = true;
};

// Draws `tree` into `frame` on `canvas`, background included: first the calls, made or not yet,
// then the stack of calls at the step over them. The two halves apart, for a screen that keeps
// the first while only the second changes.
void PaintTree(const knight::SearchTree& tree, const TreeFrame& frame, const TreeMarks& marks,
               TreeCanvas& canvas);
void PaintTreeCalls(const knight::SearchTree& tree, const TreeFrame& frame, const TreeMarks& marks,
                    TreeCanvas& canvas);
void PaintTreeStack(const knight::SearchTree& tree, const TreeFrame& frame, const TreeMarks& marks,
                    TreeCanvas& canvas);
// Where the calls made by `step` end, in leaf units: those made lie to its left, except the
// calls on the stack, which the stack's half of the picture draws.
double FrontierUnit(const knight::SearchTree& tree, std::int32_t step);

// The call under `point`, or NoNode: a circle, or a band's call, that the picture shows.
knight::TreeNode NodeAtPoint(const knight::SearchTree& tree, const TreeFrame& frame,
                             const TreeMarks& marks, QPointF point);

// A call by its square and move number: "c3, ход 5".
QString NodeName(const knight::SearchTree& tree, knight::TreeNode n);
// What a call is: "c3, ход 5: 3 продолжения, 1 решение ниже"; for a dead end "…: тупик", for a
// tour "…: решение 2 из 2".
QString DescribeNode(const knight::SearchTree& tree, knight::TreeNode n);
