/*
 * Draws one list of items in two ways: Paint puts it on a QPainter, Svg writes it as an SVG
 * document. Both walk the items in order, so later ones cover earlier ones, and both pick the code
 * for an item's type through std::visit. A new kind of item therefore needs a branch in each, or
 * the visit does not compile. The SVG branches imitate QPainter's pixel placement, so a change to
 * how one side places something must be matched on the other. Bands take the most work and have
 * their own routine on each side.
 */
#include "overviewpicture.h"

#include "fonts.h"
#include "svgwriter.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <map>
#include <tuple>

namespace {

// Gathers the call operators of several lambdas in one object, so that std::visit picks the lambda
// by the item's type.
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
// Lets Overloaded{...} deduce its bases from the lambdas passed in, whose types cannot be written
// out.
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// --- On a painter ---

void PaintBand(QPainter& painter, const OverviewPicture::Band& band) {
    // Columns are counted by top, so bottom and shades must have at least as many entries.
    const int columns = static_cast<int>(band.top.size());
    const int rows = static_cast<int>(band.lengthOfRow.size());
    if (columns == 0 || rows == 0)
        return;
    // One image row by row, which is how its memory lies, then one blit: far cheaper than a
    // rectangle per shade of every column.
    QImage image(columns, rows, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Those outside a column's top and bottom are never
    // written below and must let the items underneath show through.
    image.fill(Qt::transparent);
    // Converted once, not per pixel. The image format expects premultiplied values while rgba()
    // gives plain ones; for opaque colours the two are equal.
    std::vector<QRgb> palette;
    for (const QColor& c : band.palette)
        palette.push_back(c.rgba());
    for (int row = 0; row < rows; ++row) {
        const int y = band.areaTop + row;
        const std::uint8_t length = band.lengthOfRow[static_cast<std::size_t>(row)];
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int c = 0; c < columns; ++c) {
            const auto i = static_cast<std::size_t>(c);
            // Both ends are inclusive and in picture coordinates, not image rows. With areaTop
            // 100, row 5 is y 105 and is painted in a column running from 103 to 110. A column
            // whose bottom lies above its top stays empty, here and in WriteBand.
            if (y >= band.top[i] && y <= band.bottom[i])
                line[c] = palette[band.shades[i][length]];
        }
    }
    painter.drawImage(band.left, band.areaTop, image);
}

// --- As SVG ---

const auto Number = &SvgWriter::Number;
const auto Colour = &SvgWriter::Colour;

// Where an SVG text starts (its anchor and baseline) to stand where QPainter puts it in a box.
void WriteText(QXmlStreamWriter& xml, const OverviewPicture::Text& t,
               const QFontMetricsF& metrics) {
    double x = t.box.left();
    QString anchor;
    // The anchor stays empty for left-aligned text, since SVG starts text at x by default.
    if (t.alignment & Qt::AlignRight) {
        x = t.box.left() + t.box.width();
        anchor = QStringLiteral("end");
    } else if (t.alignment & Qt::AlignHCenter) {
        x = t.box.left() + t.box.width() / 2.0;
        anchor = QStringLiteral("middle");
    }
    // SVG places the baseline, not the top of the text. For a box at 10 with height 20 and a font
    // of ascent 12 and descent 4, the baseline is 22 at the top, 26 at the bottom and 10 + (20 -
    // 16) / 2 + 12 = 24 in the centre.
    double y = t.box.top() + metrics.ascent();
    if (t.alignment & Qt::AlignBottom)
        y = t.box.top() + t.box.height() - metrics.descent();
    else if (t.alignment & Qt::AlignVCenter)
        y = t.box.top() + (t.box.height() - metrics.height()) / 2 + metrics.ascent();
    xml.writeStartElement(QStringLiteral("text"));
    xml.writeAttribute(QStringLiteral("x"), Number(x));
    xml.writeAttribute(QStringLiteral("y"), Number(y));
    xml.writeAttribute(QStringLiteral("fill"), Colour(t.colour));
    if (!anchor.isEmpty())
        xml.writeAttribute(QStringLiteral("text-anchor"), anchor);
    // Same order as in Paint: move to the origin, then turn, with x and y counted in the turned
    // system. At angle 0 the origin is not written, so unturned text must have its origin at (0,
    // 0) to match Paint.
    if (t.angle != 0)
        xml.writeAttribute(QStringLiteral("transform"),
                           QStringLiteral("translate(%1 %2) rotate(%3)")
                               .arg(Number(t.origin.x()), Number(t.origin.y()))
                               .arg(t.angle));
    xml.writeCharacters(t.text);
    xml.writeEndElement();
}

// Leaves the element open for more attributes: a caller adds its fill straight afterwards, before
// any other element is started. In WriteBand the rectangles take their fill from the group
// instead.
void WriteRect(QXmlStreamWriter& xml, const QRectF& r) {
    xml.writeEmptyElement(QStringLiteral("rect"));
    xml.writeAttribute(QStringLiteral("x"), Number(r.x()));
    xml.writeAttribute(QStringLiteral("y"), Number(r.y()));
    xml.writeAttribute(QStringLiteral("width"), Number(r.width()));
    xml.writeAttribute(QStringLiteral("height"), Number(r.height()));
}

// The band as rectangles, one per stretch of columns that share a run of rows in one shade,
// grouped by shade: a few thousand elements for a full-width picture instead of one per pixel.
void WriteBand(QXmlStreamWriter& xml, const OverviewPicture::Band& band) {
    const int columns = static_cast<int>(band.top.size());
    // Indexed by shade, as the palette is. Drawing shade by shade changes the order of the
    // rectangles, which does no harm because they never overlap.
    std::vector<std::vector<QRect>> byShade(band.palette.size());
    using Run = std::tuple<int, int, int>; // first row, last row, shade
    // Runs that reached the previous column, each with the column where it began. A run goes on
    // only if the next column has the same first row, last row and shade.
    std::map<Run, int> open;               // -> first column
    // Both columns and both rows are inclusive, hence the + 1. A run on rows 10 to 14 over columns
    // 0 to 2 becomes a rectangle 3 wide and 5 high.
    auto close = [&](const Run& run, int from, int to) {
        const auto& [y0, y1, shade] = run;
        byShade[static_cast<std::size_t>(shade)].push_back(
            QRect(band.left + from, y0, to - from + 1, y1 - y0 + 1));
    };
    // Goes one step past the last column: there `now` stays empty, so the runs still open are
    // closed at the last column.
    for (int c = 0; c <= columns; ++c) {
        std::map<Run, int> now;
        if (c < columns) {
            const auto i = static_cast<std::size_t>(c);
            int runStart = band.top[i];
            for (int y = band.top[i]; y <= band.bottom[i]; ++y) {
                const auto shadeAt = [&](int row) {
                    return band
                        .shades[i][band.lengthOfRow[static_cast<std::size_t>(row - band.areaTop)]];
                };
                // The test for the bottom comes first, so the row below it is never looked up.
                // Shades are compared, not lengths: neighbouring rows of different length but
                // equal shade make one run.
                if (y == band.bottom[i] || shadeAt(y + 1) != shadeAt(y)) {
                    now.emplace(Run{runStart, y, shadeAt(y)}, c);
                    runStart = y + 1;
                }
            }
        }
        for (const auto& [run, from] : open) {
            // A run found again takes over its earlier first column, replacing the current one
            // stored above; otherwise it ended one column back.
            const auto kept = now.find(run);
            if (kept == now.end())
                close(run, from, c - 1);
            else
                kept->second = from;
        }
        open = std::move(now);
    }
    xml.writeStartElement(QStringLiteral("g"));
    // Asks the viewer not to smooth edges, where seams could show between adjoining rectangles.
    xml.writeAttribute(QStringLiteral("shape-rendering"), QStringLiteral("crispEdges"));
    for (std::size_t shade = 0; shade < byShade.size(); ++shade) {
        if (byShade[shade].empty())
            continue;
        xml.writeStartElement(QStringLiteral("g"));
        xml.writeAttribute(QStringLiteral("fill"), Colour(band.palette[shade]));
        for (const QRect& r : byShade[shade])
            WriteRect(xml, r);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

} // namespace

void OverviewPicture::Paint(QPainter& painter) const {
    // The items change font, pen and brush freely; the caller gets its painter back as it was.
    painter.save();
    painter.setFont(font);
    painter.fillRect(QRect(QPoint(0, 0), size), background);
    for (const Item& item : items) {
        std::visit(Overloaded{
                       [&](const Fill& f) { painter.fillRect(f.rect, f.colour); },
                       [&](const Line& l) {
                           painter.setPen(l.colour);
                           painter.drawLine(l.from, l.to);
                       },
                       [&](const Frame& f) {
                           painter.setPen(f.colour);
                           // A polygon earlier in the list leaves its brush set, which would fill
                           // the frame.
                           painter.setBrush(Qt::NoBrush);
                           painter.drawRect(f.rect);
                       },
                       [&](const Polygon& p) {
                           // Without this the polygon would be outlined with the pen of an earlier
                           // item.
                           painter.setPen(Qt::NoPen);
                           painter.setBrush(p.colour);
                           painter.drawPolygon(p.points);
                       },
                       [&](const Text& t) {
                           // Keeps the move and the turn from carrying over to the items that
                           // follow.
                           painter.save();
                           painter.setPen(t.colour);
                           painter.translate(t.origin);
                           painter.rotate(t.angle);
                           painter.drawText(t.box, t.alignment, t.text);
                           painter.restore();
                       },
                       [&](const Band& b) { PaintBand(painter, b); },
                   },
                   item);
    }
    painter.restore();
}

QByteArray OverviewPicture::Svg() const {
    // Tells the family and size of the font really in use, which may differ from the one asked
    // for.
    const QFontInfo info(font);
    const QFontMetricsF metrics(font);
    const QString families = fonts::SvgSansFamilies(info.family());
    SvgWriter svg(size, 1, title,
                  {{QStringLiteral("font-family"), families},
                   {QStringLiteral("font-size"), QStringLiteral("%1px").arg(info.pixelSize())},
                   {QStringLiteral("xml:space"), QStringLiteral("preserve")}});
    QXmlStreamWriter& xml = svg.Xml();
    WriteRect(xml, QRectF(QPointF(0, 0), size));
    // Belongs to the rectangle just written, so it must come directly after WriteRect.
    xml.writeAttribute(QStringLiteral("fill"), Colour(background));
    for (const Item& item : items) {
        std::visit(Overloaded{
                       [&](const Fill& f) {
                           WriteRect(xml, f.rect);
                           xml.writeAttribute(QStringLiteral("fill"), Colour(f.colour));
                       },
                       [&](const Line& l) {
                           // Through the middle of the pixels, square ends taking in both end
                           // pixels.
                           xml.writeEmptyElement(QStringLiteral("line"));
                           // A line from (3, 7) to (9, 7) runs from 3.5 to 9.5; the square ends
                           // add half a pixel each, covering pixels 3 to 9.
                           xml.writeAttribute(QStringLiteral("x1"), Number(l.from.x() + 0.5));
                           xml.writeAttribute(QStringLiteral("y1"), Number(l.from.y() + 0.5));
                           xml.writeAttribute(QStringLiteral("x2"), Number(l.to.x() + 0.5));
                           xml.writeAttribute(QStringLiteral("y2"), Number(l.to.y() + 0.5));
                           xml.writeAttribute(QStringLiteral("stroke"), Colour(l.colour));
                           xml.writeAttribute(QStringLiteral("stroke-linecap"),
                                              QStringLiteral("square"));
                       },
                       [&](const Frame& f) {
                           // Width and height stay as they are: a frame at x 2 with width 10 has
                           // its sides on pixel columns 2 and 12, as drawRect puts them.
                           WriteRect(xml, QRectF(f.rect.x() + 0.5, f.rect.y() + 0.5, f.rect.width(),
                                                 f.rect.height()));
                           xml.writeAttribute(QStringLiteral("fill"), QStringLiteral("none"));
                           xml.writeAttribute(QStringLiteral("stroke"), Colour(f.colour));
                       },
                       [&](const Polygon& p) {
                           xml.writeEmptyElement(QStringLiteral("polygon"));
                           // No half-pixel shift here: the polygon is a filled area without a
                           // stroke, so its corners are used as they stand.
                           xml.writeAttribute(QStringLiteral("points"),
                                              SvgWriter::Points(QPolygonF(p.points)));
                           xml.writeAttribute(QStringLiteral("fill"), Colour(p.colour));
                       },
                       [&](const Text& t) { WriteText(xml, t, metrics); },
                       [&](const Band& b) { WriteBand(xml, b); },
                   },
                   item);
    }
    return svg.Finish();
}
