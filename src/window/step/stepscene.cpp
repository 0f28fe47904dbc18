#include "stepscene.h"

#include "colours.h"

#include "engine/search.h"
#include "fonts.h"
#include "svgwriter.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

using knight::JumpState;
using knight::StepExplanation;

namespace {

// Room around the board: the title on top, and on every side a margin that holds the
// coordinates close to the board and, further out, the marks of jumps that leave the board.
constexpr qreal TitleHeight = 34;
constexpr qreal Margin = 48;
constexpr qreal CoordinateGap = 14; // from the board's edge to the middle of a coordinate
constexpr qreal MarkOut = 35;       // from the board's edge to the middle of an outside mark
// The top of the 5x5 board, which a smaller board is centred on.
constexpr qreal FrameTop = TitleHeight + Margin;

// The legend: two columns under the board, or one column beside it.
constexpr qreal LegendRow = 22;
constexpr int LegendRowsBelow = 6;
constexpr qreal LegendGap = 10; // between the marks outside the board and the legend
constexpr qreal LegendHeight = LegendGap + LegendRowsBelow * LegendRow + 10;
constexpr qreal LegendRowBeside = 26;
constexpr qreal LegendWidth = 270;
constexpr qreal LegendText = 14;
constexpr qreal LegendSample = 9; // half the side of a sample square or mark

// How far along a jump its numbered mark sits on the board: short of the target, so that the
// target's own number stays readable.
constexpr qreal MarkOnBoard = 0.62;
constexpr qreal LineStart = 0.22; // clear of the knight or the number on the square
constexpr qreal ArrowEnd = 0.86;  // clear of the number on the target
constexpr qreal CutCross = 7;     // half the side of the cross over a cut branch's line
constexpr qreal MarkHalf = 11;    // a jump's mark is a square this far from its middle each way
constexpr qreal NumberRadius = 15;

const QColor LightSquare(240, 217, 181);
const QColor DarkSquare(181, 136, 99);
const QColor PathColour(40, 53, 147);
const QColor BlankLine(120, 120, 120);

QColor WithAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

QRectF Around(QPointF centre, qreal half) {
    return {centre - QPointF(half, half), centre + QPointF(half, half)};
}

// A knight's head facing left, in a unit square with y growing downwards.
const QPolygonF KnightOutline = QPolygonF(QList<QPointF>{
    {0.26, 0.90}, {0.80, 0.90}, {0.80, 0.80}, {0.72, 0.74}, {0.76, 0.52}, {0.72, 0.36},
    {0.62, 0.24}, {0.58, 0.10}, {0.50, 0.20}, {0.44, 0.12}, {0.40, 0.24}, {0.28, 0.32},
    {0.16, 0.48}, {0.14, 0.58}, {0.22, 0.62}, {0.30, 0.56}, {0.40, 0.54}, {0.46, 0.50},
    {0.40, 0.64}, {0.30, 0.74}, {0.30, 0.80}});

const QColor CutColour(121, 85, 72);

// Whether the step's square and the one before it are tried with cuts: the picture then shows
// the cut mark in its legend.
bool Cuts(const StepPicture& picture) {
    return picture.step && picture.step->plan.rule == knight::JumpPlan::Rule::Cut;
}

struct MarkStyle {
    QColor fill;
    QColor stroke;
    QColor text;
    qreal lineWidth;
    bool dashed;
    bool arrow;
    bool reachesTarget;
};

MarkStyle StyleOf(JumpState state) {
    switch (state) {
    case JumpState::OffBoard:
        return {QColor(238, 238, 238),
                QColor(158, 158, 158),
                QColor(117, 117, 117),
                2,
                true,
                false,
                false};
    case JumpState::OnPath:
        return {QColor(207, 207, 207), QColor(97, 97, 97), colours::Ink, 2, false, false, false};
    case JumpState::Tried:
        return {QColor(191, 54, 12), QColor(191, 54, 12), Qt::white, 3, false, true, true};
    case JumpState::Next:
        return {colours::Entered, colours::Entered, Qt::white, 5, false, true, true};
    case JumpState::NotTried:
        return {Qt::white, QColor(25, 118, 210), QColor(25, 118, 210), 2.5, true, true, true};
    case JumpState::Cut: // a branch not entered: its line to the target is crossed out
        return {QColor(255, 213, 79), CutColour, colours::Ink, 2.5, true, false, true};
    }
    return {};
}

// A mark that shows its jump's number and nothing of its state, on a worksheet: the line as thin
// as the least of the states' and solid, to the target whatever the state.
MarkStyle BlankStyle() {
    return {Qt::white, colours::Ink, colours::Ink, 1.5, false, false, true};
}

// Where the mark of a jump from `from` towards `to` goes when `to` lies off `board`: on the
// jump's line, MarkOut beyond the edge the line leaves by. The target itself lies at least half
// a square beyond that edge, so the mark never passes it.
QPointF OutsideMark(const QRectF& board, QPointF from, QPointF to) {
    const QPointF d = to - from;
    const auto exit = [](qreal at, qreal step, qreal low, qreal high) {
        if (step < 0)
            return (low - at) / step;
        if (step > 0)
            return (high - at) / step;
        return std::numeric_limits<qreal>::infinity();
    };
    const qreal tx = exit(from.x(), d.x(), board.left(), board.right());
    const qreal ty = exit(from.y(), d.y(), board.top(), board.bottom());
    const qreal t = tx <= ty ? tx + MarkOut / std::abs(d.x()) : ty + MarkOut / std::abs(d.y());
    return from + d * t;
}

// A filled head for a line from `from` to `to`, its tip at `to`; `base` gets where the line
// should stop so that a thick line does not poke through the tip.
QPolygonF ArrowHead(QPointF from, QPointF to, qreal width, QPointF* base) {
    const QPointF d = to - from;
    const qreal length = std::hypot(d.x(), d.y());
    const QPointF unit = d / length;
    const QPointF normal(-unit.y(), unit.x());
    const qreal headLength = 8 + 2.2 * width;
    const qreal halfWidth = 4 + 1.3 * width;
    *base = to - unit * headLength;
    return QPolygonF({to, *base + normal * halfWidth, *base - normal * halfWidth});
}

// Where a board's top left corner goes so that it stands in the middle of the 5x5 board.
QPointF BoardCorner(knight::BoardShape board) {
    return {Margin + (knight::BoardSize - board.cols) * StepScene::Square / 2,
            FrameTop + (knight::BoardSize - board.rows) * StepScene::Square / 2};
}

} // namespace

QSizeF StepScene::SizeFor(LegendPlacement legend) {
    const qreal side = Margin + BoardSide + Margin;
    switch (legend) {
    case LegendPlacement::Below:
        return {side, TitleHeight + side + LegendHeight};
    case LegendPlacement::Beside:
        return {side + LegendWidth, TitleHeight + side};
    case LegendPlacement::Hidden:
        break;
    }
    return {side, TitleHeight + side};
}

StepScene::StepScene(LegendPlacement legend, knight::BoardShape board, StillOnly)
    : size_(SizeFor(legend)), board_(board), origin_(BoardCorner(board)) {
    items_.push_back(Rect{QRectF(QPointF(0, 0), size_), Qt::white});
    AddBoard();
    AddLegend(legend);
    stillItems_ = items_.size();
}

const std::vector<StepScene::Item>& StepScene::StillPart(LegendPlacement legend,
                                                         knight::BoardShape board) {
    // Every board of 3 to 5 columns and rows with every placement of the legend: a few dozen
    // shapes each, made together the first time any is needed.
    constexpr int Sides = knight::BoardSize - 2;
    constexpr int Legends = 3;
    static const std::vector<std::vector<Item>> still = [] {
        std::vector<std::vector<Item>> all;
        for (int cols = 3; cols <= knight::BoardSize; ++cols)
            for (int rows = 3; rows <= knight::BoardSize; ++rows)
                for (const LegendPlacement l :
                     {LegendPlacement::Below, LegendPlacement::Beside, LegendPlacement::Hidden})
                    all.push_back(StepScene(l, {cols, rows}, StillOnly{}).items_);
        return all;
    }();
    Q_ASSERT(board.cols >= 3 && board.cols <= knight::BoardSize && board.rows >= 3 &&
             board.rows <= knight::BoardSize);
    const int index =
        ((board.cols - 3) * Sides + board.rows - 3) * Legends + static_cast<int>(legend);
    return still[static_cast<std::size_t>(index)];
}

StepScene::StepScene(const StepPicture& picture, LegendPlacement legend)
    : size_(SizeFor(legend)), board_(picture.board), origin_(BoardCorner(picture.board)) {
    const std::vector<Item>& still = StillPart(legend, board_);
    items_.reserve(still.size() + 120);
    items_.insert(items_.end(), still.begin(), still.end());
    stillItems_ = items_.size();
    items_.push_back(
        Text{{Margin, TitleHeight / 2 + 2}, picture.title, 16, colours::Ink, true, false});
    AddPath(picture);
    if (Cuts(picture))
        AddCutLegend(legend);
}

QPointF StepScene::Centre(int col, int row) const {
    return origin_ + QPointF((col - 0.5) * Square, (board_.rows - row + 0.5) * Square);
}

QRectF StepScene::Board() const {
    return {origin_, QSizeF(board_.cols * Square, board_.rows * Square)};
}

QRectF StepScene::JumpMark(int jump) const {
    return jumpMarks_[static_cast<std::size_t>(jump - 1)];
}

void StepScene::AddBoard() {
    for (int col = 1; col <= board_.cols; ++col)
        for (int row = 1; row <= board_.rows; ++row)
            // a1 is dark, as on every chessboard.
            items_.push_back(Rect{Around(Centre(col, row), Square / 2),
                                  (col + row) % 2 == 0 ? DarkSquare : LightSquare});
    items_.push_back(Rect{Board(), Qt::transparent, QColor(110, 80, 50), 2});
    for (int i = 1; i <= std::max(board_.cols, board_.rows); ++i) {
        const auto n = static_cast<std::uint8_t>(i);
        if (i <= board_.cols)
            items_.push_back(Text{Centre(i, 1) + QPointF(0, Square / 2 + CoordinateGap),
                                  QString(QLatin1Char(knight::ColumnLetter(n))), 18, colours::Ink});
        if (i <= board_.rows)
            items_.push_back(Text{Centre(1, i) - QPointF(Square / 2 + CoordinateGap, 0),
                                  QString(QLatin1Char(knight::RowDigit(n))), 18, colours::Ink});
    }
}

void StepScene::AddPath(const StepPicture& picture) {
    const auto centreOf = [this](knight::Square s) { return Centre(s.col, s.row); };
    const auto frame = [this](knight::Square s, const QColor& colour) {
        const QPointF c = Centre(s.col, s.row);
        items_.push_back(Rect{Around(c, Square / 2), WithAlpha(colour, 70)});
        items_.push_back(Rect{Around(c, Square / 2 - 2.5), Qt::transparent, colour, 5});
    };
    const std::optional<StepExplanation>& e = picture.step;
    const bool entry = e && e->kind == StepExplanation::Kind::Entry;
    const bool tour = e && e->tour != 0;

    // A tour found: every square of the board is on it.
    if (tour)
        for (int col = 1; col <= board_.cols; ++col)
            for (int row = 1; row <= board_.rows; ++row)
                items_.push_back(
                    Rect{Around(Centre(col, row), Square / 2), WithAlpha(QColor(255, 214, 0), 90)});
    // The square the step concerns, in the colour of what happened to it. A retreat hands the
    // search back to the square before, which goes on with its own jumps: they are drawn from
    // there, and the jump that led out of it, now spent, points at the square just left.
    const std::optional<knight::Onward> onward =
        e ? std::optional(knight::OnwardFrom(*e)) : std::nullopt;
    const bool returned = onward && onward->returned;
    if (e)
        frame(e->square, entry ? colours::Entered : colours::Left);
    if (returned)
        frame(onward->square, colours::Returned);

    QPolygonF line;
    for (int m = 0; m < picture.length; ++m)
        line << centreOf(picture.path[m]);
    if (line.size() > 1)
        items_.push_back(Polyline{line, PathColour, tour ? 8.0 : 4.0});

    std::vector<Item> marks;
    if (onward)
        AddJumps(onward->square, onward->jumps, onward->plan, picture.blankJumps, marks);

    for (int m = 1; m <= picture.length; ++m) {
        QPointF at = centreOf(picture.path[m - 1]);
        qreal radius = NumberRadius;
        if (m == picture.length) { // the knight stands here; its number moves to the corner
            AddKnight(at);
            at += QPointF(-Square * 0.31, -Square * 0.31);
            radius = 13;
        }
        // The start square is no move: its 1 is drawn the other way round.
        const bool start = m == 1;
        items_.push_back(Circle{at, radius, start ? PathColour : Qt::white, PathColour, 2});
        items_.push_back(Text{at, QString::number(m), radius + 1,
                              start ? QColor(Qt::white) : colours::Ink, true});
    }
    if (e && !entry) { // the number the square had, struck off the path
        const QPointF at = centreOf(e->square);
        items_.push_back(Circle{at, NumberRadius, Qt::white, colours::Left, 2});
        items_.push_back(Text{at, QString::number(e->move), NumberRadius + 1, colours::Left, true});
    }
    // The jumps' numbered marks go over everything else on the board.
    items_.insert(items_.end(), marks.begin(), marks.end());
}

void StepScene::AddJumps(knight::Square square, const std::array<JumpState, 8>& jumps,
                         const knight::JumpPlan& plan, bool blank, std::vector<Item>& marks) {
    const QPointF from = Centre(square.col, square.row);
    for (int j = 1; j <= 8; ++j) {
        const int dx = knight::Jumps[j - 1][0], dy = knight::Jumps[j - 1][1];
        // Where the jump lands decides where its mark goes, whatever its state says: on a lesson
        // board a jump may land inside the 5x5 board and still leave the board searched on.
        const bool off = knight::JumpTarget(square, j, board_).col == 0;
        const MarkStyle style =
            blank ? BlankStyle() : StyleOf(jumps[static_cast<std::size_t>(j - 1)]);
        const QPointF to = from + QPointF(dx * Square, -dy * Square);
        const QPointF along = to - from;
        const QPointF mark = off ? OutsideMark(Board(), from, to) : from + along * MarkOnBoard;
        const QPointF end = style.reachesTarget && !off ? from + along * ArrowEnd : mark;
        items_.push_back(Line{from + along * LineStart, end, blank ? BlankLine : style.stroke,
                              style.lineWidth, style.dashed, style.arrow});
        if (!blank && jumps[static_cast<std::size_t>(j - 1)] == JumpState::Cut) {
            // A cross over the line, halfway from the square to the mark.
            const QPointF at = from + along * ((LineStart + MarkOnBoard) / 2);
            const QPointF a(CutCross, CutCross), b(CutCross, -CutCross);
            items_.push_back(Line{at - a, at + a, CutColour, 4});
            items_.push_back(Line{at - b, at + b, CutColour, 4});
        }
        const QRectF box = Around(mark, MarkHalf);
        jumpMarks_[static_cast<std::size_t>(j - 1)] = box;
        marks.push_back(Rect{box, style.fill, style.stroke, 1.5});
        // A mark is numbered by its jump's place in the order tried from the square.
        marks.push_back(Text{mark, QString::number(plan.Place(j)), 14, style.text, true});
    }
}

void StepScene::AddKnight(QPointF centre) {
    QPolygonF outline;
    const QPointF corner = centre - QPointF(Square / 2, Square / 2);
    for (const QPointF& p : KnightOutline)
        outline << corner + p * Square;
    items_.push_back(Shape{outline, colours::Ink, Qt::white, 2});
}

void StepScene::AddLegend(LegendPlacement legend) {
    if (legend == LegendPlacement::Hidden)
        return;
    // Each entry: a sample drawn around a point, and its words to the right of it.
    struct Entry {
        std::function<void(QPointF)> sample;
        QString text;
    };
    std::vector<Entry> marks, squares;
    for (const JumpState state : {JumpState::OffBoard, JumpState::OnPath, JumpState::Tried,
                                  JumpState::Next, JumpState::NotTried}) {
        const MarkStyle style = StyleOf(state);
        marks.push_back({[this, style](QPointF at) {
                             items_.push_back(
                                 Rect{Around(at, LegendSample - 1), style.fill, style.stroke, 1.5});
                         },
                         JumpLegend(state)});
    }
    const auto framed = [this](const QColor& colour) {
        return [this, colour](QPointF at) {
            items_.push_back(
                Rect{Around(at, LegendSample - 1), WithAlpha(colour, 70), colour, 2.5});
        };
    };
    const auto numbered = [this](const QString& n, bool circle, bool filled) {
        return [this, n, circle, filled](QPointF at) {
            if (circle)
                items_.push_back(
                    Circle{at, LegendSample + 1, filled ? PathColour : Qt::white, PathColour, 2});
            else
                items_.push_back(Rect{Around(at, LegendSample), Qt::white, colours::Ink, 1.5});
            items_.push_back(Text{at, n, 11, filled ? QColor(Qt::white) : colours::Ink, true});
        };
    };
    squares.push_back({framed(colours::Entered), QStringLiteral("поле, куда конь прыгнул")});
    squares.push_back({framed(colours::Left), QStringLiteral("поле, откуда конь ушёл назад")});
    squares.push_back({framed(colours::Returned), QStringLiteral("поле, куда конь вернулся")});
    squares.push_back(
        {numbered(QStringLiteral("1"), true, true), QStringLiteral("1 — начальное поле коня")});
    squares.push_back({numbered(QStringLiteral("7"), true, false),
                       QStringLiteral("2–%1 — ходы коня").arg(board_.Squares())});
    squares.push_back({numbered(QStringLiteral("3"), false, false),
                       QStringLiteral("1–8 — прыжки в порядке перебора")});

    const auto place = [this](const Entry& entry, QPointF at) {
        entry.sample(at);
        items_.push_back(Text{at + QPointF(LegendSample + 9, 0), entry.text, LegendText,
                              colours::Ink, false, false});
    };
    // Placed by the 5x5 board's room, which a smaller board leaves as it is.
    if (legend == LegendPlacement::Below) {
        const qreal top = FrameTop + BoardSide + Margin + LegendGap;
        const qreal columns[2] = {10 + LegendSample, size_.width() / 2 - 8 + LegendSample};
        for (std::size_t i = 0; i < marks.size(); ++i)
            place(marks[i], {columns[0], top + (i + 0.5) * LegendRow});
        for (std::size_t i = 0; i < squares.size(); ++i)
            place(squares[i], {columns[1], top + (i + 0.5) * LegendRow});
    } else {
        const qreal left = Margin + BoardSide + Margin + LegendSample;
        qreal y = FrameTop + LegendRowBeside / 2;
        for (const Entry& entry : squares) {
            place(entry, {left, y});
            y += LegendRowBeside;
        }
        y += LegendRowBeside / 2;
        for (const Entry& entry : marks) {
            place(entry, {left, y});
            y += LegendRowBeside;
        }
    }
}

void StepScene::AddCutLegend(LegendPlacement legend) {
    if (legend == LegendPlacement::Hidden)
        return;
    // One more entry after the five marks of the still legend, placed as AddLegend would.
    constexpr int marks = 5;
    constexpr int squares = 6;
    const QPointF at =
        legend == LegendPlacement::Below
            ? QPointF(10 + LegendSample,
                      FrameTop + BoardSide + Margin + LegendGap + (marks + 0.5) * LegendRow)
            : QPointF(Margin + BoardSide + Margin + LegendSample,
                      FrameTop + LegendRowBeside / 2 + (squares + marks + 0.5) * LegendRowBeside);
    const MarkStyle style = StyleOf(JumpState::Cut);
    items_.push_back(Rect{Around(at, LegendSample - 1), style.fill, style.stroke, 1.5});
    items_.push_back(Text{at + QPointF(LegendSample + 9, 0), JumpLegend(JumpState::Cut), LegendText,
                          colours::Ink, false, false});
}

QColor StepScene::JumpColor(JumpState state) {
    return StyleOf(state).stroke;
}

QColor StepScene::FrameColor(Frame frame) {
    switch (frame) {
    case Frame::Entered:
        return colours::Entered;
    case Frame::Left:
        return colours::Left;
    case Frame::Returned:
        break;
    }
    return colours::Returned;
}

QString StepScene::JumpLegend(JumpState state) {
    switch (state) {
    case JumpState::OffBoard:
        return QStringLiteral("прыжок за доску");
    case JumpState::OnPath:
        return QStringLiteral("поле уже на пути коня");
    case JumpState::Tried:
        return QStringLiteral("испробован, поиск вернулся");
    case JumpState::Next:
        return QStringLiteral("следующий шаг поиска");
    case JumpState::NotTried:
        return QStringLiteral("ещё не испробован");
    case JumpState::Cut:
        return QStringLiteral("отсечён: решения там нет");
    }
    return {};
}

QString StepScene::LegendWords(knight::BoardShape board, bool cuts) {
    const auto mark = [](const char* look, JumpState state) {
        return QStringLiteral("\n%1 — %2").arg(QString::fromUtf8(look), JumpLegend(state));
    };
    return QStringLiteral("Квадратики 1–8 — прыжки в порядке перебора:") +
           mark("серый пунктир", JumpState::OffBoard) + mark("серый", JumpState::OnPath) +
           mark("красный", JumpState::Tried) + mark("зелёный", JumpState::Next) +
           mark("белый в синем пунктире", JumpState::NotTried) +
           (cuts ? mark("жёлтый, линия перечёркнута", JumpState::Cut) : QString()) +
           QStringLiteral("\nРамки полей: зелёная — поле, куда конь прыгнул; красная — поле, "
                          "откуда конь ушёл назад; лиловая — поле, куда конь вернулся.\n"
                          "Кружки: синий 1 — начальное поле коня, белые 2–%1 — ходы коня.")
               .arg(board.Squares());
}

// --- Painting ---

void StepScene::Paint(QPainter& painter, qreal scale) const {
    PaintItems(painter, scale, items_, 0, items_.size());
}

void StepScene::PaintStill(QPainter& painter, qreal scale) const {
    PaintItems(painter, scale, items_, 0, stillItems_);
}

void StepScene::PaintStep(QPainter& painter, qreal scale) const {
    PaintItems(painter, scale, items_, stillItems_, items_.size());
}

void StepScene::PaintJumpMark(QPainter& painter, QPointF centre, qreal scale, JumpState state,
                              int jump) {
    const MarkStyle style = StyleOf(state);
    const QPointF middle(MarkHalf, MarkHalf);
    std::vector<Item> mark{Rect{Around(middle, MarkHalf), style.fill, style.stroke, 1.5}};
    if (jump != 0)
        mark.push_back(Text{middle, QString::number(jump), 14, style.text, true});
    painter.save();
    painter.translate(centre - middle * scale);
    PaintItems(painter, scale, mark, 0, mark.size());
    painter.restore();
}

namespace {

// Qt strokes a solid line with flat ends through its fast line rasteriser, but a round cap or
// join through its general stroker, several times as dear: that one call was most of a board's
// paint. A dot of the line's width at each point gives the very shape of round caps and joins;
// only the antialiased rim where a dot and a line meet is blended twice.
void RoundEnds(QPainter& painter, const QColor& colour, qreal width, const QPointF* points,
               qsizetype count) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    for (qsizetype k = 1; k < count; ++k)
        painter.drawLine(points[k - 1], points[k]);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (qsizetype k = 0; k < count; ++k)
        painter.drawEllipse(points[k], width / 2, width / 2);
}

} // namespace

void StepScene::PaintItems(QPainter& painter, qreal scale, const std::vector<Item>& items,
                           std::size_t first, std::size_t last) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    const auto penOf = [](const QColor& colour, qreal width) {
        if (colour.alpha() == 0 || width <= 0)
            return QPen(Qt::NoPen);
        QPen pen(colour, width);
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(Qt::RoundCap);
        return pen;
    };
    QFont font = fonts::Sans(1);
    for (std::size_t i = first; i < last; ++i) {
        const Item& item = items[i];
        if (const auto* r = std::get_if<Rect>(&item)) {
            painter.setPen(penOf(r->stroke, r->strokeWidth));
            painter.setBrush(r->fill.alpha() == 0 ? QBrush(Qt::NoBrush) : QBrush(r->fill));
            painter.drawRect(r->rect);
        } else if (const auto* l = std::get_if<Line>(&item)) {
            QPointF end = l->to;
            QPolygonF head;
            if (l->arrowHead)
                head = ArrowHead(l->from, l->to, l->width, &end);
            if (l->dashed) {
                QPen pen = penOf(l->color, l->width);
                pen.setCapStyle(Qt::FlatCap);
                pen.setDashPattern({3, 2});
                painter.setPen(pen);
                painter.drawLine(l->from, end);
            } else if (l->color.alpha() != 0 && l->width > 0) {
                const QPointF ends[] = {l->from, end};
                RoundEnds(painter, l->color, l->width, ends, 2);
            }
            if (l->arrowHead) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(l->color);
                painter.drawPolygon(head);
            }
        } else if (const auto* p = std::get_if<Polyline>(&item)) {
            if (p->color.alpha() != 0 && p->width > 0)
                RoundEnds(painter, p->color, p->width, p->points.constData(), p->points.size());
        } else if (const auto* c = std::get_if<Circle>(&item)) {
            painter.setPen(penOf(c->stroke, c->strokeWidth));
            painter.setBrush(c->fill);
            painter.drawEllipse(c->centre, c->radius, c->radius);
        } else if (const auto* s = std::get_if<Shape>(&item)) {
            painter.setPen(penOf(s->stroke, s->strokeWidth));
            painter.setBrush(s->fill);
            painter.drawPolygon(s->points);
        } else if (const auto* t = std::get_if<Text>(&item)) {
            // Most texts share a size and a weight: the font is looked up only when they change.
            const int pixels = static_cast<int>(std::lround(t->pixelSize));
            if (font.pixelSize() != pixels || font.bold() != t->bold) {
                font.setPixelSize(pixels);
                font.setBold(t->bold);
                painter.setFont(font);
            }
            painter.setPen(t->color);
            const qreal h = t->pixelSize * 2;
            if (t->centred)
                painter.drawText(QRectF(t->at.x() - 200, t->at.y() - h / 2, 400, h),
                                 Qt::AlignCenter, t->text);
            else
                painter.drawText(QRectF(t->at.x(), t->at.y() - h / 2, 2000, h),
                                 Qt::AlignLeft | Qt::AlignVCenter, t->text);
        }
    }
    painter.restore();
}

// --- SVG ---

QByteArray StepScene::Svg(qreal scale, const QString& title) const {
    SvgWriter svg(size_, scale, title);
    QXmlStreamWriter& xml = svg.Xml();

    const auto paint = [&xml](const QString& what, const QColor& colour) {
        if (colour.alpha() == 0) {
            xml.writeAttribute(what, QStringLiteral("none"));
            return;
        }
        xml.writeAttribute(what, SvgWriter::Colour(colour));
        if (colour.alpha() < 255)
            xml.writeAttribute(what + QStringLiteral("-opacity"),
                               SvgWriter::Number(colour.alphaF()));
    };
    const auto stroke = [&](const QColor& colour, qreal width) {
        if (colour.alpha() == 0 || width <= 0)
            return;
        paint(QStringLiteral("stroke"), colour);
        xml.writeAttribute(QStringLiteral("stroke-width"), SvgWriter::Number(width));
        xml.writeAttribute(QStringLiteral("stroke-linejoin"), QStringLiteral("round"));
    };
    const auto num = [&xml](const char* name, qreal v) {
        xml.writeAttribute(QLatin1String(name), SvgWriter::Number(v));
    };

    for (const Item& item : items_) {
        if (const auto* r = std::get_if<Rect>(&item)) {
            xml.writeEmptyElement(QStringLiteral("rect"));
            num("x", r->rect.x());
            num("y", r->rect.y());
            num("width", r->rect.width());
            num("height", r->rect.height());
            paint(QStringLiteral("fill"), r->fill);
            stroke(r->stroke, r->strokeWidth);
        } else if (const auto* l = std::get_if<Line>(&item)) {
            QPointF end = l->to;
            QPolygonF head;
            if (l->arrowHead)
                head = ArrowHead(l->from, l->to, l->width, &end);
            xml.writeEmptyElement(QStringLiteral("line"));
            num("x1", l->from.x());
            num("y1", l->from.y());
            num("x2", end.x());
            num("y2", end.y());
            stroke(l->color, l->width);
            xml.writeAttribute(QStringLiteral("stroke-linecap"),
                               l->dashed ? QStringLiteral("butt") : QStringLiteral("round"));
            if (l->dashed)
                xml.writeAttribute(QStringLiteral("stroke-dasharray"),
                                   SvgWriter::Number(3 * l->width) + QLatin1Char(' ') +
                                       SvgWriter::Number(2 * l->width));
            if (l->arrowHead) {
                xml.writeEmptyElement(QStringLiteral("polygon"));
                xml.writeAttribute(QStringLiteral("points"), SvgWriter::Points(head));
                paint(QStringLiteral("fill"), l->color);
            }
        } else if (const auto* p = std::get_if<Polyline>(&item)) {
            xml.writeEmptyElement(QStringLiteral("polyline"));
            xml.writeAttribute(QStringLiteral("points"), SvgWriter::Points(p->points));
            xml.writeAttribute(QStringLiteral("fill"), QStringLiteral("none"));
            stroke(p->color, p->width);
            xml.writeAttribute(QStringLiteral("stroke-linecap"), QStringLiteral("round"));
        } else if (const auto* c = std::get_if<Circle>(&item)) {
            xml.writeEmptyElement(QStringLiteral("circle"));
            num("cx", c->centre.x());
            num("cy", c->centre.y());
            num("r", c->radius);
            paint(QStringLiteral("fill"), c->fill);
            stroke(c->stroke, c->strokeWidth);
        } else if (const auto* s = std::get_if<Shape>(&item)) {
            xml.writeEmptyElement(QStringLiteral("polygon"));
            xml.writeAttribute(QStringLiteral("points"), SvgWriter::Points(s->points));
            paint(QStringLiteral("fill"), s->fill);
            stroke(s->stroke, s->strokeWidth);
        } else if (const auto* t = std::get_if<Text>(&item)) {
            xml.writeStartElement(QStringLiteral("text"));
            num("x", t->at.x());
            num("y", t->at.y());
            xml.writeAttribute(QStringLiteral("font-family"), fonts::SvgSansFamilies());
            num("font-size", t->pixelSize);
            if (t->bold)
                xml.writeAttribute(QStringLiteral("font-weight"), QStringLiteral("bold"));
            xml.writeAttribute(QStringLiteral("text-anchor"),
                               t->centred ? QStringLiteral("middle") : QStringLiteral("start"));
            xml.writeAttribute(QStringLiteral("dominant-baseline"), QStringLiteral("central"));
            paint(QStringLiteral("fill"), t->color);
            xml.writeCharacters(t->text);
            xml.writeEndElement();
        }
    }
    return svg.Finish();
}
