#include "stepscene.h"

#include "engine/search.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <cmath>

using knight::JumpState;
using knight::StepExplanation;

namespace {

// Room around the board: the title on top, the ranks on the left and the files below, and
// space on every side for the marks of jumps that leave the board; the legend under it all.
constexpr qreal TitleHeight = 34;
constexpr qreal LeftMargin = 44;
constexpr qreal RightMargin = 34;
constexpr qreal TopMargin = 30;
constexpr qreal BottomMargin = 44;
constexpr qreal LegendRow = 21;
constexpr int LegendRows = 5;
constexpr qreal LegendHeight = LegendRows * LegendRow + 12;

// How far along a jump its numbered mark sits: on the board short of the target, so that the
// target's own number stays readable; off the board close to the square, inside the margin.
constexpr qreal MarkOnBoard = 0.62;
constexpr qreal MarkOffBoard = 0.32;
constexpr qreal LineStart = 0.22; // clear of the knight or the number on the square
constexpr qreal ArrowEnd = 0.86;  // clear of the number on the target
constexpr qreal MarkRadius = 10;
constexpr qreal NumberRadius = 14;

const QColor LightSquare(240, 217, 181);
const QColor DarkSquare(181, 136, 99);
const QColor PathColour(40, 53, 147);
const QColor EnteredColour(46, 125, 50);
const QColor LeftColour(198, 40, 40);
const QColor Ink(33, 33, 33);
const QString FontFamily = QStringLiteral("Liberation Sans");

QColor WithAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

// A knight's head facing left, in a unit square with y growing downwards.
const QPolygonF KnightOutline = QPolygonF(QList<QPointF>{
    {0.26, 0.90}, {0.80, 0.90}, {0.80, 0.80}, {0.72, 0.74}, {0.76, 0.52}, {0.72, 0.36},
    {0.62, 0.24}, {0.58, 0.10}, {0.50, 0.20}, {0.44, 0.12}, {0.40, 0.24}, {0.28, 0.32},
    {0.16, 0.48}, {0.14, 0.58}, {0.22, 0.62}, {0.30, 0.56}, {0.40, 0.54}, {0.46, 0.50},
    {0.40, 0.64}, {0.30, 0.74}, {0.30, 0.80}});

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
        return {QColor(238, 238, 238), QColor(158, 158, 158), QColor(117, 117, 117), 2, true,
                false, false};
    case JumpState::OnPath:
        return {QColor(207, 207, 207), QColor(97, 97, 97), Ink, 2, false, false, false};
    case JumpState::Tried:
        return {QColor(191, 54, 12), QColor(191, 54, 12), Qt::white, 3, false, true, true};
    case JumpState::Next:
        return {EnteredColour, EnteredColour, Qt::white, 5, false, true, true};
    case JumpState::NotTried:
        return {Qt::white, QColor(25, 118, 210), QColor(25, 118, 210), 2.5, true, true, true};
    }
    return {};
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

QString SvgColour(const QColor& c) {
    return c.name(QColor::HexRgb);
}

QString SvgNumber(qreal v) {
    return QString::number(v, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

QString SvgPoints(const QPolygonF& points) {
    QStringList list;
    for (const QPointF& p : points)
        list << SvgNumber(p.x()) + QLatin1Char(',') + SvgNumber(p.y());
    return list.join(QLatin1Char(' '));
}

} // namespace

StepScene::StepScene(const StepPicture& picture)
    : size_(LeftMargin + knight::BoardSize * Square + RightMargin,
            TitleHeight + TopMargin + knight::BoardSize * Square + BottomMargin + LegendHeight),
      origin_(LeftMargin, TitleHeight + TopMargin) {
    items_.push_back(Rect{QRectF(QPointF(0, 0), size_), Qt::white});
    AddBoard();
    AddLegend();
    stillItems_ = items_.size();
    items_.push_back(
        Text{{LeftMargin, TitleHeight / 2 + 2}, picture.title, 16, Ink, true, false});
    AddPath(picture);
}

QPointF StepScene::Centre(int col, int row) const {
    return origin_ + QPointF((col - 0.5) * Square, (knight::BoardSize - row + 0.5) * Square);
}

void StepScene::AddBoard() {
    for (int col = 1; col <= knight::BoardSize; ++col)
        for (int row = 1; row <= knight::BoardSize; ++row) {
            const QPointF c = Centre(col, row);
            // a1 is dark, as on every chessboard.
            items_.push_back(Rect{QRectF(c - QPointF(Square / 2, Square / 2), QSizeF(Square, Square)),
                                  (col + row) % 2 == 0 ? DarkSquare : LightSquare});
        }
    const QRectF board(origin_, QSizeF(knight::BoardSize * Square, knight::BoardSize * Square));
    items_.push_back(Rect{board, Qt::transparent, QColor(110, 80, 50), 2});
    for (int i = 1; i <= knight::BoardSize; ++i) {
        const QPointF file = Centre(i, 1) + QPointF(0, Square / 2 + BottomMargin * 0.62);
        const QPointF rank = Centre(1, i) - QPointF(Square / 2 + LeftMargin * 0.62, 0);
        items_.push_back(Text{file, QString(QLatin1Char(knight::ColumnLetter(i))), 16, Ink});
        items_.push_back(Text{rank, QString(QLatin1Char(knight::RowDigit(i))), 16, Ink});
    }
}

void StepScene::AddPath(const StepPicture& picture) {
    const auto centreOf = [this](knight::Square s) { return Centre(s.col, s.row); };
    const auto squareRect = [this](knight::Square s, qreal inset) {
        const QPointF c = Centre(s.col, s.row);
        const qreal half = Square / 2 - inset;
        return QRectF(c - QPointF(half, half), c + QPointF(half, half));
    };
    const std::optional<StepExplanation>& e = picture.step;
    const bool entry = e && e->kind == StepExplanation::Kind::Entry;

    // The square the step concerns, in the colour of what happened to it.
    if (e) {
        const QColor colour = entry ? EnteredColour : LeftColour;
        items_.push_back(Rect{squareRect(e->square, 0), WithAlpha(colour, 70)});
        items_.push_back(Rect{squareRect(e->square, 2.5), Qt::transparent, colour, 5});
    }

    QPolygonF line;
    for (int m = 0; m < picture.length; ++m)
        line << centreOf(picture.path[m]);
    if (line.size() > 1)
        items_.push_back(Polyline{line, PathColour, 4});
    if (e && !entry && e->move > 1) // the jump just undone
        items_.push_back(Line{centreOf(e->previous), centreOf(e->square), LeftColour, 3, true});

    std::vector<Item> marks;
    if (e)
        AddJumps(*e, marks);

    for (int m = 1; m <= picture.length; ++m) {
        QPointF at = centreOf(picture.path[m - 1]);
        qreal radius = NumberRadius;
        if (m == picture.length) { // the knight stands here; its number moves to the corner
            AddKnight(at);
            at += QPointF(-Square * 0.31, -Square * 0.31);
            radius = 12;
        }
        items_.push_back(Circle{at, radius, Qt::white, PathColour, 2});
        items_.push_back(Text{at, QString::number(m), radius + 1, Ink, true});
    }
    if (e && !entry) { // the number the square had, struck off the path
        const QPointF at = centreOf(e->square);
        items_.push_back(Circle{at, NumberRadius, Qt::white, LeftColour, 2});
        items_.push_back(Text{at, QString::number(e->move), NumberRadius + 1, LeftColour, true});
    }
    // The jumps' numbered marks go over everything else on the board.
    items_.insert(items_.end(), marks.begin(), marks.end());
}

void StepScene::AddJumps(const StepExplanation& e, std::vector<Item>& marks) {
    const QPointF from = Centre(e.square.col, e.square.row);
    for (int j = 1; j <= 8; ++j) {
        const JumpState state = e.jumps[static_cast<std::size_t>(j - 1)];
        const MarkStyle style = StyleOf(state);
        const QPointF to = from + QPointF(knight::Jumps[j - 1][0] * Square,
                                          -knight::Jumps[j - 1][1] * Square);
        const QPointF along = to - from;
        const QPointF mark =
            from + along * (state == JumpState::OffBoard ? MarkOffBoard : MarkOnBoard);
        const QPointF end = style.reachesTarget ? from + along * ArrowEnd : mark;
        items_.push_back(Line{from + along * LineStart, end, style.stroke, style.lineWidth,
                              style.dashed, style.arrow});
        marks.push_back(Circle{mark, MarkRadius, style.fill, style.stroke, 1.5});
        marks.push_back(Text{mark, QString::number(j), 12, style.text, true});
    }
}

void StepScene::AddKnight(QPointF centre) {
    QPolygonF outline;
    const QPointF corner = centre - QPointF(Square / 2, Square / 2);
    for (const QPointF& p : KnightOutline)
        outline << corner + p * Square;
    items_.push_back(Shape{outline, Ink, Qt::white, 2});
}

void StepScene::AddLegend() {
    const qreal top = origin_.y() + knight::BoardSize * Square + BottomMargin + 8;
    const qreal columns[2] = {16, size_.width() / 2 + 10};
    const JumpState states[] = {JumpState::OffBoard, JumpState::OnPath, JumpState::Tried,
                                JumpState::Next, JumpState::NotTried};
    for (int i = 0; i < 5; ++i) {
        const MarkStyle style = StyleOf(states[i]);
        const QPointF at(columns[0] + MarkRadius, top + (i + 0.5) * LegendRow);
        items_.push_back(Circle{at, MarkRadius - 2, style.fill, style.stroke, 1.5});
        items_.push_back(
            Text{at + QPointF(MarkRadius + 8, 0), JumpLegend(states[i]), 13, Ink, false, false});
    }
    const auto square = [&](int row, const QColor& colour, const QString& text) {
        const QPointF at(columns[1] + MarkRadius, top + (row + 0.5) * LegendRow);
        items_.push_back(Rect{QRectF(at - QPointF(8, 8), QSizeF(16, 16)), WithAlpha(colour, 70),
                              colour, 2.5});
        items_.push_back(Text{at + QPointF(MarkRadius + 8, 0), text, 13, Ink, false, false});
    };
    square(0, EnteredColour, QStringLiteral("поле, куда конь прыгнул"));
    square(1, LeftColour, QStringLiteral("поле, откуда конь ушёл назад"));
    const QPointF number(columns[1] + MarkRadius, top + 2.5 * LegendRow);
    items_.push_back(Circle{number, MarkRadius, Qt::white, PathColour, 2});
    items_.push_back(Text{number, QStringLiteral("7"), 11, Ink, true});
    items_.push_back(Text{number + QPointF(MarkRadius + 8, 0),
                          QStringLiteral("числа на доске — ходы коня"), 13, Ink, false, false});
    const QPointF jump(columns[1] + MarkRadius, top + 3.5 * LegendRow);
    items_.push_back(Text{jump + QPointF(-MarkRadius + 2, 0),
                          QStringLiteral("1–8: прыжки по порядку поиска"), 13, Ink, false, false});
}

QColor StepScene::JumpColor(JumpState state) {
    return StyleOf(state).stroke;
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
    }
    return {};
}

// --- Painting ---

void StepScene::Paint(QPainter& painter, qreal scale) const {
    Paint(painter, scale, 0, items_.size());
}

void StepScene::PaintStill(QPainter& painter, qreal scale) const {
    Paint(painter, scale, 0, stillItems_);
}

void StepScene::PaintStep(QPainter& painter, qreal scale) const {
    Paint(painter, scale, stillItems_, items_.size());
}

void StepScene::Paint(QPainter& painter, qreal scale, std::size_t first, std::size_t last) const {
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
    QFont font(FontFamily);
    font.setPixelSize(1);
    for (std::size_t i = first; i < last; ++i) {
        const Item& item = items_[i];
        if (const auto* r = std::get_if<Rect>(&item)) {
            painter.setPen(penOf(r->stroke, r->strokeWidth));
            painter.setBrush(r->fill.alpha() == 0 ? QBrush(Qt::NoBrush) : QBrush(r->fill));
            painter.drawRect(r->rect);
        } else if (const auto* l = std::get_if<Line>(&item)) {
            QPen pen = penOf(l->color, l->width);
            if (l->dashed) {
                pen.setCapStyle(Qt::FlatCap);
                pen.setDashPattern({3, 2});
            }
            QPointF end = l->to;
            QPolygonF head;
            if (l->arrowHead)
                head = ArrowHead(l->from, l->to, l->width, &end);
            painter.setPen(pen);
            painter.drawLine(l->from, end);
            if (l->arrowHead) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(l->color);
                painter.drawPolygon(head);
            }
        } else if (const auto* p = std::get_if<Polyline>(&item)) {
            painter.setPen(penOf(p->color, p->width));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolyline(p->points);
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
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("svg"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    xml.writeAttribute(QStringLiteral("width"), SvgNumber(size_.width() * scale));
    xml.writeAttribute(QStringLiteral("height"), SvgNumber(size_.height() * scale));
    xml.writeAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 %1 %2")
                                                      .arg(SvgNumber(size_.width()),
                                                           SvgNumber(size_.height())));
    xml.writeTextElement(QStringLiteral("title"), title);

    const auto paint = [&xml](const QString& what, const QColor& colour) {
        if (colour.alpha() == 0) {
            xml.writeAttribute(what, QStringLiteral("none"));
            return;
        }
        xml.writeAttribute(what, SvgColour(colour));
        if (colour.alpha() < 255)
            xml.writeAttribute(what + QStringLiteral("-opacity"), SvgNumber(colour.alphaF()));
    };
    const auto stroke = [&](const QColor& colour, qreal width) {
        if (colour.alpha() == 0 || width <= 0)
            return;
        paint(QStringLiteral("stroke"), colour);
        xml.writeAttribute(QStringLiteral("stroke-width"), SvgNumber(width));
        xml.writeAttribute(QStringLiteral("stroke-linejoin"), QStringLiteral("round"));
    };
    const auto num = [&xml](const char* name, qreal v) {
        xml.writeAttribute(QLatin1String(name), SvgNumber(v));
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
                                   SvgNumber(3 * l->width) + QLatin1Char(' ') +
                                       SvgNumber(2 * l->width));
            if (l->arrowHead) {
                xml.writeEmptyElement(QStringLiteral("polygon"));
                xml.writeAttribute(QStringLiteral("points"), SvgPoints(head));
                paint(QStringLiteral("fill"), l->color);
            }
        } else if (const auto* p = std::get_if<Polyline>(&item)) {
            xml.writeEmptyElement(QStringLiteral("polyline"));
            xml.writeAttribute(QStringLiteral("points"), SvgPoints(p->points));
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
            xml.writeAttribute(QStringLiteral("points"), SvgPoints(s->points));
            paint(QStringLiteral("fill"), s->fill);
            stroke(s->stroke, s->strokeWidth);
        } else if (const auto* t = std::get_if<Text>(&item)) {
            xml.writeStartElement(QStringLiteral("text"));
            num("x", t->at.x());
            num("y", t->at.y());
            xml.writeAttribute(QStringLiteral("font-family"),
                               FontFamily + QStringLiteral(", Arial, sans-serif"));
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
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}
