// The overview's picture as a list of simple shapes in the order they are drawn: what the screen
// and a PNG file get through QPainter, and what an SVG file gets as elements of its own, so that
// both files show the very same picture. Made afresh by OverviewPlot for every view; holds
// nothing of the plot.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QPolygon>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

class QPainter;

struct OverviewPicture {
    // A solid rectangle.
    struct Fill {
        QRect rect;
        QColor colour;
    };
    // A line one pixel wide, both ends included.
    struct Line {
        QPoint from, to;
        QColor colour;
    };
    // The outline of a rectangle one pixel wide, drawn along its edges.
    struct Frame {
        QRect rect;
        QColor colour;
    };
    // A filled polygon without outline.
    struct Polygon {
        QPolygon points;
        QColor colour;
    };
    // One line of text placed in `box` by `alignment` (Qt::Alignment flags), in the picture's
    // font; turned by `angle` degrees about `origin`, `box` being given in the turned
    // coordinates around that origin.
    struct Text {
        QRect box;
        int alignment = 0;
        QString text;
        QColor colour;
        QPointF origin = {};
        int angle = 0;
    };
    // The search's columns, from `left` on: column c fills rows top[c]..bottom[c] (none when
    // top > bottom), each row in the colour of its shade, shadeOfRow[row - area top] picking
    // the column's shade in shades[c]; shade 0 is the palette's first colour.
    struct Band {
        static constexpr int Lengths = 26;
        int left = 0;
        int areaTop = 0;
        std::vector<int> top, bottom;
        std::vector<std::array<std::uint8_t, Lengths>> shades; // per column, per path length
        std::vector<std::uint8_t> lengthOfRow;                 // per row from areaTop
        std::vector<QColor> palette;                           // per shade
    };
    using Item = std::variant<Fill, Line, Frame, Polygon, Text, Band>;

    QSize size;
    QFont font; // of every text
    QColor background = Qt::white;
    QString title; // the document's title in an SVG file
    std::vector<Item> items;

    // Draws the items in order, over the background.
    void Paint(QPainter& painter) const;
    // The picture as an SVG document in UTF-8, the same size in pixels.
    QByteArray Svg() const;
};
