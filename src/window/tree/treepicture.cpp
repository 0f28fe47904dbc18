/*
 * Draws the search tree through a canvas and finds the call under a point. A Painter is made for
 * each picture: PaintCalls fills the background and walks down from the root, drawing circles or,
 * where a subtree is too narrow, a band; PaintStack lays the path of the current step over that.
 * NodeAtPoint goes down with the same band threshold and the same rule on calls not made, so that
 * it answers for what is drawn. All of it rests on calls being numbered in the order made, a
 * call's subtree following it without a gap.
 */
#include "treepicture.h"

#include "counted.h"

#include <QLineF>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using knight::NoNode;
using knight::SearchTree;
using knight::TreeNode;

namespace {

// A subtree narrower than this is one band; wider, its calls are drawn one by one.
constexpr qreal BandPixels = 2;
constexpr qreal LargestRadius = 16;
constexpr qreal LabelRadius = 8;      // the least radius that holds a square's name
constexpr qreal MoveLabelRadius = 13; // ... and its move number under it
constexpr qreal DotRadius = 2.5;      // below it a call is a dot

QString SquareName(knight::Square s) {
    return QString(QChar::fromLatin1(knight::ColumnLetter(s.col))) +
           QChar::fromLatin1(knight::RowDigit(s.row));
}

// The part of the segment from `a` to `b` inside `box`, or nothing. Zoomed in, an edge may run
// from a call millions of pixels away: drawn whole, the painter would walk all of it.
std::optional<QLineF> Clipped(QPointF a, QPointF b, const QRectF& box) {
    double t0 = 0;
    double t1 = 1;
    const double d[2] = {b.x() - a.x(), b.y() - a.y()};
    const double lo[2] = {box.left() - a.x(), box.top() - a.y()};
    const double hi[2] = {box.right() - a.x(), box.bottom() - a.y()};
    // Each axis narrows t0..t1, the stretch of the segment inside the box. From (-1000, 50) to
    // (1000, 50) with a box of 0..100 both ways, x gives 0.5 to 0.55, while y does not change and
    // only has to lie in the box: what is left runs from (0, 50) to (100, 50).
    for (int k = 0; k < 2; ++k) {
        if (d[k] == 0) {
            if (lo[k] > 0 || hi[k] < 0)
                return std::nullopt;
            continue;
        }
        double enter = lo[k] / d[k];
        double leave = hi[k] / d[k];
        if (enter > leave)
            std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
        if (t0 > t1)
            return std::nullopt;
    }
    const QPointF step = b - a;
    return QLineF(a + step * t0, a + step * t1);
}

// The last call begun by `step`, NoNode before the first.
TreeNode LastBegun(const SearchTree& tree, std::int32_t step) {
    return tree.ProgressAt(step).calls - 1;
}

// Holds references to its tree, frame, marks and canvas, so it serves one call of the functions
// below and must not outlive what they were given.
class Painter {
public:
    Painter(const SearchTree& tree, const TreeFrame& frame, const TreeMarks& marks,
            TreeCanvas& canvas)
        : tree_(tree), frame_(frame), marks_(marks), canvas_(canvas),
          last_(LastBegun(tree, marks.step)), radius_(frame.Radius()),
          box_(QRectF(QPointF(0, 0), frame.size).adjusted(-4, -4, 4, 4)) {}

    void PaintCalls() {
        canvas_.Rect(QRectF(QPointF(0, 0), frame_.size), treecolours::Background);
        if (!tree_.Empty())
            Visit(0, std::nullopt);
    }

    // The stack of calls at the step, bold down to the call the step leaves the search in, and
    // the calls the step concerns marked as the board marks their squares; at any zoom.
    void PaintStack() {
        if (!tree_.Empty())
            Overlay();
    }

private:
    bool Made(TreeNode n) const { return n <= last_; }

    void Line(QPointF from, QPointF to, const QColor& colour, qreal width) {
        if (const std::optional<QLineF> line = Clipped(from, to, box_))
            canvas_.Line(line->p1(), line->p2(), colour, width);
    }

    // Draws n and its subtree, with the edge from the parent at `from`. The edge goes first, the
    // children next and the circle last, so that circles cover the ends of the edges.
    void Visit(TreeNode n, std::optional<QPointF> from) {
        const double first = tree_.LeavesBefore(n);
        const qreal x0 = frame_.X(first);
        const qreal x1 = frame_.X(first + tree_.LeafCount(n));
        if (x1 < 0 || x0 > frame_.size.width())
            return;
        const bool made = Made(n);
        // The calls below n come later than n, so none of them is made either.
        if (!made && !marks_.whole)
            return;
        const QPointF at = NodeCentre(tree_, frame_, n);
        if (from)
            Line(*from, at, made ? treecolours::Edge : treecolours::Pale(treecolours::Edge), 1);
        if (x1 - x0 < BandPixels && tree_.SubtreeSize(n) > 1) {
            Band(n, x0, x1);
            return;
        }
        // The first child follows n at once, and the next comes after the whole subtree of the one
        // before: under call 4, a child 5 with a subtree of three takes 5 to 7, and the next child
        // is 8.
        for (TreeNode c = n + 1; c < n + tree_.SubtreeSize(n); c += tree_.SubtreeSize(c))
            Visit(c, at);
        Node(n, at, Fill(n), treecolours::Ink, 1);
    }

    // The subtree of n as one band, the part searched by the step dark and the rest pale.
    void Band(TreeNode n, qreal x0, qreal x1) {
        const qreal top = frame_.Y(tree_.Move(n));
        const qreal bottom = frame_.Y(tree_.DeepestBelow(n));
        const QColor colour = tree_.ToursBelow(n) > 0 ? treecolours::TourBand : treecolours::Band;
        // Three leaves at 0.1 pixel each would make a band 0.3 wide; it gets a full pixel so as to
        // stay in sight.
        x1 = std::max(x1, x0 + 1);
        const TreeNode end = n + tree_.SubtreeSize(n);
        qreal split = x1;
        // In a band of calls 10 to 19 with 14 the last made, the dark part ends where the leaves
        // of call 15 begin. With `last_` before 10 the clamp puts the split at the left edge, and
        // all of the band is pale.
        if (last_ < end - 1)
            split = std::clamp(frame_.X(tree_.LeavesBefore(last_ + 1)), x0, x1);
        if (split > x0)
            canvas_.Rect(QRectF(QPointF(x0, top), QPointF(split, bottom + 1)), colour);
        if (split < x1 && marks_.whole)
            canvas_.Rect(QRectF(QPointF(split, top), QPointF(x1, bottom + 1)),
                         treecolours::Pale(colour));
    }

    QColor Fill(TreeNode n) const {
        const QColor fill = tree_.IsTour(n)      ? treecolours::Tour
                            : tree_.IsDeadEnd(n) ? treecolours::DeadEnd
                                                 : treecolours::Node;
        return Made(n) ? fill : treecolours::Pale(fill);
    }

    // `least` keeps the stack's calls visible at a zoom where the frame's own radius would make
    // them dots.
    void Node(TreeNode n, QPointF at, QColor fill, QColor stroke, qreal width, qreal least = 0) {
        if (!Made(n))
            stroke = treecolours::Pale(stroke);
        const qreal r = std::max(radius_, least);
        // Its circle, and the tour's label under it, out of the picture: nothing to draw.
        if (at.x() + r < box_.left() || at.x() - r > box_.right() || at.y() + r + 20 < box_.top() ||
            at.y() - r > box_.bottom())
            return;
        // Too small for a fill, a cross or text: a spot in the stroke's colour. Three pixels a
        // leaf give a radius of 0.96, raised to 1.2.
        if (r < DotRadius) {
            canvas_.Circle(at, std::max(r, qreal(1.2)), stroke, stroke, 0);
            return;
        }
        canvas_.Circle(at, r, fill, stroke, width);
        if (tree_.CutsAt(n) > 0) {
            // A cross at the circle's lower right: branches were left out here.
            const QColor cut = Made(n) ? treecolours::Cut : treecolours::Pale(treecolours::Cut);
            const QPointF centre = at + QPointF(r, r) * 0.85;
            const QPointF a = QPointF(r, r) * 0.3, b = QPointF(r, -r) * 0.3;
            canvas_.Line(centre - a, centre + a, cut, std::max(r * 0.12, qreal(1.5)));
            canvas_.Line(centre - b, centre + b, cut, std::max(r * 0.12, qreal(1.5)));
        }
        const QColor ink = Made(n) ? treecolours::Ink : treecolours::Pale(treecolours::Ink);
        const QString name = SquareName(tree_.SquareOf(n));
        if (r >= MoveLabelRadius) {
            canvas_.Text(at - QPointF(0, r * 0.3), name, ink, r * 0.7, false);
            canvas_.Text(at + QPointF(0, r * 0.45), QString::number(tree_.Move(n)), ink, r * 0.55,
                         false);
        } else if (r >= LabelRadius) {
            canvas_.Text(at, name, ink, r * 0.85, false);
        }
        if (const std::int32_t tour = tree_.TourNumber(n); tour > 0 && r >= DotRadius) {
            // «решение 2 из 2» under the tour where its leaf is wide enough, its number alone
            // where less is.
            const QString text =
                frame_.scale >= 100
                    ? QStringLiteral("решение %1 из %2").arg(tour).arg(tree_.TourCount())
                    : QString::number(tour);
            if (frame_.scale >= 14)
                canvas_.Text(at + QPointF(0, r + 8), text, ink, 11, true);
        }
    }

    void Overlay() {
        if (marks_.step <= 0)
            return;
        const knight::TreeStep shown = tree_.At(marks_.step);
        if (shown.node == NoNode)
            return;
        // A retreat ends in the call returned to; when there is none, no path is drawn and only
        // the call left is marked.
        const TreeNode focus = shown.retreat ? shown.returnedTo : shown.node;
        constexpr qreal PathRadius = 4;
        if (focus != NoNode) {
            const std::vector<TreeNode> path = tree_.PathTo(focus);
            for (std::size_t k = 1; k < path.size(); ++k)
                Line(NodeCentre(tree_, frame_, path[k - 1]), NodeCentre(tree_, frame_, path[k]),
                     treecolours::Ink, 3);
            if (shown.retreat)
                Line(NodeCentre(tree_, frame_, focus), NodeCentre(tree_, frame_, shown.left),
                     treecolours::Left, 2);
            // Later marks cover earlier ones: edges, then the path's circles, the call left, and
            // the focus on top. The focus is the path's last entry, so this loop stops short of
            // it. The least radii of 4, 5 and 6 are all above DotRadius, so none of these calls
            // shrinks to a dot.
            for (std::size_t k = 0; k + 1 < path.size(); ++k)
                Node(path[k], NodeCentre(tree_, frame_, path[k]), Fill(path[k]), treecolours::Ink,
                     2, PathRadius);
        }
        if (shown.retreat)
            Node(shown.left, NodeCentre(tree_, frame_, shown.left), Fill(shown.left),
                 treecolours::Left, 3, PathRadius + 1);
        if (focus != NoNode)
            Node(focus, NodeCentre(tree_, frame_, focus), treecolours::Highlight,
                 shown.retreat ? treecolours::Returned : treecolours::Entered, 3, PathRadius + 2);
    }

    const SearchTree& tree_;
    const TreeFrame& frame_;
    const TreeMarks& marks_;
    TreeCanvas& canvas_;
    TreeNode last_;
    qreal radius_;
    QRectF box_; // the picture, and a little more for the ends of the lines
};

} // namespace

QColor treecolours::Pale(const QColor& c) {
    constexpr int Keep = 30; // percent of the colour kept, the rest white
    // A channel of 120 becomes (120 * 30 + 255 * 70) / 100 = 214, and 255 stays 255.
    const auto mix = [](int v) { return (v * Keep + 255 * (100 - Keep)) / 100; };
    return {mix(c.red()), mix(c.green()), mix(c.blue())};
}

qreal TreeFrame::RowPixels() const {
    // The rows have one gap fewer between them than there are rows: 12 in 600 pixels stand (600 -
    // 36 - 14) / 11 = 50 apart. The floor of one pixel below keeps NodeAtPoint from dividing by
    // zero, but in a very low picture it lets the deepest rows fall outside.
    const qreal rows = std::max(height - 1, 1);
    // Room under the deepest row for a tour's label.
    return std::max(qreal(1), (size.height() - 2 * Margin - 14) / rows);
}

qreal TreeFrame::Radius() const {
    // The tightest limit decides: 36 pixels a leaf and rows 30 apart give min(11.52, 12.6, 16) =
    // 11.52, enough for the square's name but not for the move number. Both factors are under a
    // half, so neighbouring circles do not touch.
    return std::min({scale * 0.32, RowPixels() * 0.42, LargestRadius});
}

QPointF NodeCentre(const SearchTree& tree, const TreeFrame& frame, TreeNode n) {
    return {frame.X(tree.LeavesBefore(n) + tree.LeafCount(n) / 2.0), frame.Y(tree.Move(n))};
}

void PaintTree(const SearchTree& tree, const TreeFrame& frame, const TreeMarks& marks,
               TreeCanvas& canvas) {
    Painter painter(tree, frame, marks, canvas);
    painter.PaintCalls();
    painter.PaintStack();
}

void PaintTreeCalls(const SearchTree& tree, const TreeFrame& frame, const TreeMarks& marks,
                    TreeCanvas& canvas) {
    Painter(tree, frame, marks, canvas).PaintCalls();
}

void PaintTreeStack(const SearchTree& tree, const TreeFrame& frame, const TreeMarks& marks,
                    TreeCanvas& canvas) {
    Painter(tree, frame, marks, canvas).PaintStack();
}

double FrontierUnit(const SearchTree& tree, std::int32_t step) {
    const TreeNode last = LastBegun(tree, step);
    // Once all calls are made, this asks about the call one past the last, so LeavesBefore has to
    // accept that number too.
    return tree.LeavesBefore(last + 1);
}

TreeNode NodeAtPoint(const SearchTree& tree, const TreeFrame& frame, const TreeMarks& marks,
                     QPointF point) {
    if (tree.Empty())
        return NoNode;
    // The row nearest the point: with rows 50 apart, y = 130 gives 112 / 50 = 2.24, rounded to 2,
    // and so move 3.
    const int move =
        static_cast<int>(std::lround((point.y() - TreeFrame::Margin) / frame.RowPixels())) + 1;
    const double unit = frame.Unit(point.x());
    const auto inside = [&](TreeNode n) {
        return unit >= tree.LeavesBefore(n) && unit < tree.LeavesBefore(n) + tree.LeafCount(n);
    };
    if (!inside(0))
        return NoNode;
    const TreeNode last = LastBegun(tree, marks.step);
    TreeNode n = 0;
    // Goes down one child at a time, the one whose leaves span the point, until the point's row or
    // a band is reached. A branch that ends higher up has no such child, and then nothing is under
    // the point.
    while (true) {
        if (!marks.whole && n > last)
            return NoNode;
        const qreal width = tree.LeafCount(n) * frame.scale;
        if (width < BandPixels && tree.SubtreeSize(n) > 1) {
            // A band: anywhere between its rows.
            const qreal y = point.y();
            return y >= frame.Y(tree.Move(n)) - 3 && y <= frame.Y(tree.DeepestBelow(n)) + 3
                       ? n
                       : NoNode;
        }
        if (tree.Move(n) >= move)
            break;
        TreeNode next = NoNode;
        for (TreeNode c = n + 1; c < n + tree.SubtreeSize(n); c += tree.SubtreeSize(c))
            if (inside(c)) {
                next = c;
                break;
            }
        if (next == NoNode)
            return NoNode;
        n = next;
    }
    const QPointF at = NodeCentre(tree, frame, n);
    // The right row is not yet a hit: the point must also be near the circle, within a square
    // reaching at least 6 pixels each way, so that a dot of radius 1.2 can still be picked.
    const qreal reach = std::max(frame.Radius(), qreal(4)) + 2;
    return std::abs(point.x() - at.x()) <= reach && std::abs(point.y() - at.y()) <= reach ? n
                                                                                          : NoNode;
}

QString NodeName(const SearchTree& tree, TreeNode n) {
    return SquareName(tree.SquareOf(n)) + QStringLiteral(", ход ") + QString::number(tree.Move(n));
}

QString DescribeNode(const SearchTree& tree, TreeNode n) {
    const QString call = NodeName(tree, n) + QStringLiteral(": ");
    if (const std::int32_t tour = tree.TourNumber(n); tour > 0)
        return call + QStringLiteral("решение %1 из %2").arg(tour).arg(tree.TourCount());
    // Tours have returned by now, so cuts are told only of dead ends and of calls that go on. The
    // three words given to Counted are the forms Russian takes after 1, 2 and 5.
    QString text =
        tree.IsDeadEnd(n)
            ? call + QStringLiteral("тупик")
            : call + Counted(tree.ChildCount(n), "продолжение", "продолжения", "продолжений") +
                  QStringLiteral(", ") +
                  Counted(tree.ToursBelow(n), "решение", "решения", "решений") +
                  QStringLiteral(" ниже");
    if (const int cuts = tree.CutsAt(n); cuts > 0)
        text += QStringLiteral(", отсечено: ") + Counted(cuts, "ветвь", "ветви", "ветвей");
    return text;
}
