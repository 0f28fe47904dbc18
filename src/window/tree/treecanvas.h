// The two canvases the tree is drawn on: a painter, for the screen and the PNG file, and an SVG
// document, whose elements follow the painter's drawing one for one.
#pragma once

#include "svgwriter.h"
#include "treepicture.h"

#include <QFont>

class QPainter;

class PainterCanvas final : public TreeCanvas {
public:
    explicit PainterCanvas(QPainter& painter);
    void Line(QPointF from, QPointF to, const QColor& colour, qreal width) override;
    void Circle(QPointF centre, qreal radius, const QColor& fill, const QColor& stroke,
                qreal strokeWidth) override;
    void Rect(const QRectF& rect, const QColor& fill) override;
    void Text(QPointF centre, const QString& text, const QColor& colour, qreal pixels,
              bool bold) override;

private:
    QPainter& painter_;
    QFont font_;
};

class SvgCanvas final : public TreeCanvas {
public:
    SvgCanvas(QSizeF size, const QString& title);
    void Line(QPointF from, QPointF to, const QColor& colour, qreal width) override;
    void Circle(QPointF centre, qreal radius, const QColor& fill, const QColor& stroke,
                qreal strokeWidth) override;
    void Rect(const QRectF& rect, const QColor& fill) override;
    void Text(QPointF centre, const QString& text, const QColor& colour, qreal pixels,
              bool bold) override;
    QByteArray Finish() { return svg_.Finish(); }

private:
    SvgWriter svg_;
};
