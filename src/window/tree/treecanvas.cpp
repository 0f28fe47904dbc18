/*
 * Draws the same four primitives, line, circle, filled rectangle and centred text, either through
 * a QPainter or as SVG elements. The painter canvas sets the pen, brush or font a shape needs in
 * each call, so calls do not depend on what was drawn before. The SVG canvas appends one element
 * per call to its writer, so later shapes lie over earlier ones, and Finish gives the document
 * once drawing is done. Coordinates mean the same in both, and text is placed by its middle.
 */
#include "treecanvas.h"

#include "fonts.h"

#include <QPainter>

namespace {
// Text is drawn about its middle: the box it is centred in is wider than any label.
constexpr qreal TextBoxWidth = 400;
} // namespace

// Keeps a reference, so the painter must outlive the canvas; the render hints stay set on it.
PainterCanvas::PainterCanvas(QPainter& painter) : painter_(painter), font_(fonts::Sans()) {
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
}

void PainterCanvas::Line(QPointF from, QPointF to, const QColor& colour, qreal width) {
    painter_.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    painter_.drawLine(from, to);
}

void PainterCanvas::Circle(QPointF centre, qreal radius, const QColor& fill, const QColor& stroke,
                           qreal strokeWidth) {
    // A pen of width 0 would still draw a thin line in Qt, so no outline needs NoPen.
    painter_.setPen(strokeWidth > 0 ? QPen(stroke, strokeWidth) : QPen(Qt::NoPen));
    painter_.setBrush(fill);
    painter_.drawEllipse(centre, radius, radius);
}

void PainterCanvas::Rect(const QRectF& rect, const QColor& fill) {
    painter_.fillRect(rect, fill);
}

void PainterCanvas::Text(QPointF centre, const QString& text, const QColor& colour, qreal pixels,
                         bool bold) {
    // Qt takes only whole pixel sizes above 0: 11.6 becomes 12, and 0.3 would round to 0 but is
    // held at 1.
    font_.setPixelSize(std::max(1, qRound(pixels)));
    font_.setBold(bold);
    painter_.setFont(font_);
    painter_.setPen(colour);
    // For a centre of (100, 50) and 12 pixels the box runs from -100 to 300 across and 38 to 62
    // down, so AlignCenter puts the label's middle on the point.
    painter_.drawText(
        QRectF(centre.x() - TextBoxWidth / 2, centre.y() - pixels, TextBoxWidth, 2 * pixels),
        Qt::AlignCenter, text);
}

// Text writes neither family nor alignment itself and relies on these attributes: the middle
// anchor and central baseline make its x and y the label's middle, as on the painter.
SvgCanvas::SvgCanvas(QSizeF size, const QString& title)
    : svg_(size, 1, title,
           {{QStringLiteral("font-family"), fonts::SvgSansFamilies()},
            {QStringLiteral("text-anchor"), QStringLiteral("middle")},
            {QStringLiteral("dominant-baseline"), QStringLiteral("central")}}) {
}

void SvgCanvas::Line(QPointF from, QPointF to, const QColor& colour, qreal width) {
    QXmlStreamWriter& xml = svg_.Xml();
    // An empty element takes attributes only until the next element is written, so they follow at
    // once.
    xml.writeEmptyElement(QStringLiteral("line"));
    xml.writeAttribute(QStringLiteral("x1"), SvgWriter::Number(from.x()));
    xml.writeAttribute(QStringLiteral("y1"), SvgWriter::Number(from.y()));
    xml.writeAttribute(QStringLiteral("x2"), SvgWriter::Number(to.x()));
    xml.writeAttribute(QStringLiteral("y2"), SvgWriter::Number(to.y()));
    xml.writeAttribute(QStringLiteral("stroke"), SvgWriter::Colour(colour));
    xml.writeAttribute(QStringLiteral("stroke-width"), SvgWriter::Number(width));
    xml.writeAttribute(QStringLiteral("stroke-linecap"), QStringLiteral("round"));
}

void SvgCanvas::Circle(QPointF centre, qreal radius, const QColor& fill, const QColor& stroke,
                       qreal strokeWidth) {
    QXmlStreamWriter& xml = svg_.Xml();
    xml.writeEmptyElement(QStringLiteral("circle"));
    xml.writeAttribute(QStringLiteral("cx"), SvgWriter::Number(centre.x()));
    xml.writeAttribute(QStringLiteral("cy"), SvgWriter::Number(centre.y()));
    xml.writeAttribute(QStringLiteral("r"), SvgWriter::Number(radius));
    xml.writeAttribute(QStringLiteral("fill"), SvgWriter::Colour(fill));
    // Without a stroke attribute SVG draws no outline, which matches the painter's NoPen.
    if (strokeWidth > 0) {
        xml.writeAttribute(QStringLiteral("stroke"), SvgWriter::Colour(stroke));
        xml.writeAttribute(QStringLiteral("stroke-width"), SvgWriter::Number(strokeWidth));
    }
}

void SvgCanvas::Rect(const QRectF& rect, const QColor& fill) {
    QXmlStreamWriter& xml = svg_.Xml();
    xml.writeEmptyElement(QStringLiteral("rect"));
    xml.writeAttribute(QStringLiteral("x"), SvgWriter::Number(rect.x()));
    xml.writeAttribute(QStringLiteral("y"), SvgWriter::Number(rect.y()));
    xml.writeAttribute(QStringLiteral("width"), SvgWriter::Number(rect.width()));
    xml.writeAttribute(QStringLiteral("height"), SvgWriter::Number(rect.height()));
    xml.writeAttribute(QStringLiteral("fill"), SvgWriter::Colour(fill));
}

// Unlike the painter's, the font size is not rounded to whole pixels, so a label can differ
// slightly in size between the two.
void SvgCanvas::Text(QPointF centre, const QString& text, const QColor& colour, qreal pixels,
                     bool bold) {
    QXmlStreamWriter& xml = svg_.Xml();
    xml.writeStartElement(QStringLiteral("text"));
    xml.writeAttribute(QStringLiteral("x"), SvgWriter::Number(centre.x()));
    xml.writeAttribute(QStringLiteral("y"), SvgWriter::Number(centre.y()));
    xml.writeAttribute(QStringLiteral("font-size"), SvgWriter::Number(pixels));
    if (bold)
        xml.writeAttribute(QStringLiteral("font-weight"), QStringLiteral("bold"));
    xml.writeAttribute(QStringLiteral("fill"), SvgWriter::Colour(colour));
    // The attributes must be complete by now, since characters close the start tag.
    // writeCharacters escapes markup such as < and &.
    xml.writeCharacters(text);
    // Without this the elements drawn next would nest inside the text.
    xml.writeEndElement();
}
