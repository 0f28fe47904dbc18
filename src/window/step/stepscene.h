// The picture of one search step as a short list of shapes: the board with its coordinates, the
// knight's path, the knight, the marked squares, the eight jumps in their states and a legend.
// A jump that leaves the board has its mark in a margin the board keeps around itself, never on
// a square; jump marks are small squares, the path's move numbers circles. The screen and a PNG
// paint the list with QPainter; an SVG is written from the same list by the picture windows' one
// SVG writer, so that saving needs nothing beyond QtCore and QtGui.
//
// The board may be a lesson board smaller than 5x5. It is then drawn centred where the 5x5 board
// stands, and the picture keeps the 5x5 picture's size, so that nothing around it moves when the
// board changes.
#pragma once

#include "run/recordedrun.h"
#include "run/stepexplain.h"

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <optional>
#include <variant>
#include <vector>

class QPainter;

// What one picture shows: a step explained and the path at that step, or nothing at all.
struct StepPicture {
    std::optional<knight::StepExplanation> step;
    knight::Square path[knight::SquareCount] = {}; // moves 1..length at [0..length - 1]
    int length = 0;
    QString title; // the line above the board
    // The board the step was searched on: 3 to 5 columns and rows.
    knight::BoardShape board = knight::FullBoard;
    // The eight jump marks with their numbers but nothing of their states: white, outlined in
    // ink, with a thin grey line to where each jump goes, for a student to colour in. A jump
    // off the board keeps its mark outside the board.
    bool blankJumps = false;
};

// The shapes, in the order they are drawn, in the scene's own units (one square is
// StepScene::Square units wide). Lifetime: built for one picture and thrown away.
class StepScene {
public:
    static constexpr qreal Square = 80;
    // The 5x5 board's side, and the room a smaller board is centred in.
    static constexpr qreal BoardSide = knight::BoardSize * Square;

    // Where the legend goes: under the board for a tall place, beside it for a wide one, or
    // nowhere when the legend is shown elsewhere. The whole picture scales alike, texts too.
    enum class LegendPlacement { Below, Beside, Hidden };

    struct Rect {
        QRectF rect;
        QColor fill; // transparent: not filled
        QColor stroke = Qt::transparent;
        qreal strokeWidth = 0;
    };
    struct Line {
        QPointF from, to;
        QColor color;
        qreal width;
        bool dashed = false;
        bool arrowHead = false; // a filled head at `to`
    };
    struct Polyline {
        QPolygonF points;
        QColor color;
        qreal width;
    };
    struct Circle {
        QPointF centre;
        qreal radius;
        QColor fill;
        QColor stroke = Qt::transparent;
        qreal strokeWidth = 0;
    };
    struct Shape {
        QPolygonF points;
        QColor fill;
        QColor stroke;
        qreal strokeWidth;
    };
    struct Text {
        QPointF at; // the middle of the text's left end, or of the whole text when centred
        QString text;
        qreal pixelSize;
        QColor color;
        bool bold = false;
        bool centred = true;
    };
    using Item = std::variant<Rect, Line, Polyline, Circle, Shape, Text>;

    explicit StepScene(const StepPicture& picture, LegendPlacement legend = LegendPlacement::Below);

    // The size of every scene with that legend, whatever its picture and its board.
    static QSizeF SizeFor(LegendPlacement legend);

    QSizeF Size() const { return size_; }
    const std::vector<Item>& Items() const { return items_; }
    // Items()[0..StillCount()) are the still part: the board, its coordinates, the legend.
    std::size_t StillCount() const { return stillItems_; }
    // Where the middle of a square lies; the square need not be on the board.
    QPointF Centre(int col, int row) const;
    // The board's squares, without the coordinates and the margin around them.
    QRectF Board() const;
    // The box of jump j's numbered mark (1..8), from the square the search goes on from: at an
    // entry the square entered, at a retreat the square returned to (at the retreat from the
    // start square, which returns nowhere, that square). Empty when the picture shows no step.
    QRectF JumpMark(int jump) const;

    // Paints the scene scaled by `scale` from the painter's origin. The still part (the board,
    // its coordinates and the legend) is the same for every step, so that a widget may keep a
    // copy of it; the step's part goes over it.
    void Paint(QPainter& painter, qreal scale) const;
    void PaintStill(QPainter& painter, qreal scale) const;
    void PaintStep(QPainter& painter, qreal scale) const;
    // The scene as an SVG document of `scale` times its own size, titled `title`.
    QByteArray Svg(qreal scale, const QString& title) const;

    static QColor JumpColor(knight::JumpState state);
    // The frames around the squares a step concerns: the square just entered, the square just
    // left at a retreat, and the square the knight is back on.
    enum class Frame { Entered, Left, Returned };
    static QColor FrameColor(Frame frame);
    static QString JumpLegend(knight::JumpState state);
    // A jump's mark in `state` as the board draws it, numbered `jump`, or with no number for
    // jump 0, centred on `centre` and `scale` times its size in the scene: for a key or a list
    // of jumps beside the picture.
    static void PaintJumpMark(QPainter& painter, QPointF centre, qreal scale,
                              knight::JumpState state, int jump = 0);
    // The legend in words, for where the picture leaves it out and for screen readers.
    // With `cuts`, the mark of a branch the search cuts too.
    static QString LegendWords(knight::BoardShape board = knight::FullBoard, bool cuts = false);

private:
    void AddBoard();
    void AddPath(const StepPicture& picture);
    void AddJumps(knight::Square from, const std::array<knight::JumpState, 8>& jumps,
                  const knight::JumpPlan& plan, bool blank, std::vector<Item>& marks);
    void AddKnight(QPointF centre);
    void AddLegend(LegendPlacement legend);
    // The cut mark's entry in the legend, for a run that cuts branches.
    void AddCutLegend(LegendPlacement legend);
    static void PaintItems(QPainter& painter, qreal scale, const std::vector<Item>& items,
                           std::size_t first, std::size_t last);

    // The board, its coordinates and the legend alone: the same for every picture on that
    // board, so made once.
    struct StillOnly {};
    StepScene(LegendPlacement legend, knight::BoardShape board, StillOnly);
    static const std::vector<Item>& StillPart(LegendPlacement legend, knight::BoardShape board);

    QSizeF size_;
    knight::BoardShape board_;
    QPointF origin_; // the outer corner of the board's top left square, a5 on 5x5
    std::vector<Item> items_;
    std::size_t stillItems_ = 0; // items_[0..stillItems_) are the still part
    std::array<QRectF, 8> jumpMarks_{};
};
