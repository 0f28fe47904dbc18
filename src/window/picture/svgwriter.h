// An SVG document as both picture windows save it, written through QXmlStreamWriter so that
// every text and attribute is escaped the one way XML wants. The caller adds the elements in
// drawing order between the constructor and Finish().
#pragma once

#include <QByteArray>
#include <QColor>
#include <QPolygonF>
#include <QSizeF>
#include <QString>
#include <QXmlStreamWriter>

#include <initializer_list>
#include <utility>

class SvgWriter {
public:
    // Opens the root element: `size` in the picture's own units, shown `scale` times as large,
    // with further attributes of its own, then writes the document's title.
    using Attributes = std::initializer_list<std::pair<QString, QString>>;
    SvgWriter(QSizeF size, qreal scale, const QString& title, Attributes rootAttributes = {});
    SvgWriter(const SvgWriter&) = delete;
    SvgWriter& operator=(const SvgWriter&) = delete;

    QXmlStreamWriter& Xml() { return xml_; }
    // The document, once every element is written.
    QByteArray Finish();

    // A number as SVG takes it: at most two decimals, no trailing zeros.
    static QString Number(qreal v);
    static QString Colour(const QColor& c);
    static QString Points(const QPolygonF& points);

private:
    QByteArray bytes_;
    QXmlStreamWriter xml_;
};
