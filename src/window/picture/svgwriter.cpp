/*
 * Builds an SVG document in memory: the constructor opens the root and writes the title, the
 * caller adds elements through Xml(), and Finish() closes the root and returns the bytes.
 */
#include "svgwriter.h"

#include <QRegularExpression>
#include <QStringList>

SvgWriter::SvgWriter(QSizeF size, qreal scale, const QString& title, Attributes rootAttributes)
    : xml_(&bytes_) {
    xml_.setAutoFormatting(true);
    xml_.writeStartDocument();
    xml_.writeStartElement(QStringLiteral("svg"));
    xml_.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    xml_.writeAttribute(QStringLiteral("width"), Number(size.width() * scale));
    xml_.writeAttribute(QStringLiteral("height"), Number(size.height() * scale));
    // A 100 by 50 picture at scale 2 gets width 200 and height 100 but viewBox 0 0 100 50, so
    // callers draw in unscaled units.
    xml_.writeAttribute(
        QStringLiteral("viewBox"),
        QStringLiteral("0 0 %1 %2").arg(Number(size.width()), Number(size.height())));
    for (const auto& [name, value] : rootAttributes)
        xml_.writeAttribute(name, value);
    xml_.writeTextElement(QStringLiteral("title"), title);
}

QByteArray SvgWriter::Finish() {
    xml_.writeEndElement();
    xml_.writeEndDocument();
    return bytes_;
}

QString SvgWriter::Number(qreal v) {
    // The two fixed decimals guarantee a point, so zeros of the whole part survive: 100.00 gives
    // 100, 12.50 gives 12.5.
    return QString::number(v, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

QString SvgWriter::Colour(const QColor& c) {
    return c.name(QColor::HexRgb);
}

QString SvgWriter::Points(const QPolygonF& points) {
    QStringList list;
    for (const QPointF& p : points)
        list << Number(p.x()) + QLatin1Char(',') + Number(p.y());
    return list.join(QLatin1Char(' '));
}
