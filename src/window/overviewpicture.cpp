/*
 * Turns one list of picture items into either painted pixels or SVG text. Both outputs walk the
 * same items in the same order, so a later item lies over an earlier one in each, and std::visit
 * picks the handler for the item's type. Fills, lines, frames and polygons are short enough to
 * write in place; a band and a text have helpers, because a band is drawn pixel by pixel on a
 * painter but as merged rectangles in SVG, and an SVG text needs a baseline instead of a box.
 * Coordinates are whole Qt pixels throughout, and the SVG side adds half a pixel where a stroke
 * has to run through pixel centres.
 */
#include "overviewpicture.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <map>
#include <tuple>

namespace {

// Joins several lambdas into one callable whose overloads std::visit chooses between. A new item
// type without a handler then fails to compile in both outputs instead of being silently left out.
template <class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// --- On a painter ---

void PaintBand(QPainter& painter, const OverviewPicture::Band& band) {
    // A column has an entry each in top, bottom and shades. A row is turned into a path length by
    // lengthOfRow, that length into a shade by the column's shades, and the shade into a colour by
    // the palette.
    const int columns = static_cast<int>(band.top.size());
    const int rows = static_cast<int>(band.lengthOfRow.size());
    if (columns == 0 || rows == 0)
        return;
    // One image row by row, which is how its memory lies, then one blit: far cheaper than a
    // rectangle per shade of every column.
    QImage image(columns, rows, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory. Pixels outside a column's top..bottom stay
    // transparent, so what was painted before the band shows through there.
    image.fill(Qt::transparent);
    // Converted once, not for each pixel. The image format is premultiplied and rgba() is not; the
    // two agree for opaque colours, so the palette has to be opaque.
    std::vector<QRgb> palette;
    for (const QColor& c : band.palette)
        palette.push_back(c.rgba());
    for (int row = 0; row < rows; ++row) {
        const int y = band.areaTop + row;
        const std::uint8_t length = band.lengthOfRow[static_cast<std::size_t>(row)];
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int c = 0; c < columns; ++c) {
            const auto i = static_cast<std::size_t>(c);
            if (y >= band.top[i] && y <= band.bottom[i])
                line[c] = palette[band.shades[i][length]];
        }
    }
    painter.drawImage(band.left, band.areaTop, image);
}

// --- As SVG ---

QString Escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        default:
            // XML has no way at all to carry the other control characters.
            if (ch.unicode() >= 0x20 || ch == QLatin1Char('\t'))
                out += ch;
        }
    }
    return out;
}

// Gives "#rrggbb"; the alpha is dropped.
QString Colour(const QColor& c) {
    return c.name(QColor::HexRgb);
}

// Ten significant digits keep half pixels exact, and the decimal sign is a point whatever the
// user's locale: 12.5 gives "12.5" and 12.0 gives "12".
QString Num(double v) {
    return QString::number(v, 'g', 10);
}

// Where an SVG text starts (its anchor and baseline) to stand where QPainter puts it in a box.
QString TextElement(const OverviewPicture::Text& t, const QFontMetricsF& metrics) {
    double x = t.box.left();
    QString anchor = QStringLiteral("start");
    if (t.alignment & Qt::AlignRight) {
        x = t.box.left() + t.box.width();
        anchor = QStringLiteral("end");
    } else if (t.alignment & Qt::AlignHCenter) {
        x = t.box.left() + t.box.width() / 2.0;
        anchor = QStringLiteral("middle");
    }
    // SVG places a text by its baseline. With box top 10, height 20, ascent 11 and descent 3, the
    // baseline is 21 for top alignment, 30 - 3 = 27 for bottom, and 10 + (20 - 14) / 2 + 11 = 24
    // for centred.
    double y = t.box.top() + metrics.ascent();
    if (t.alignment & Qt::AlignBottom)
        y = t.box.top() + t.box.height() - metrics.descent();
    else if (t.alignment & Qt::AlignVCenter)
        y = t.box.top() + (t.box.height() - metrics.height()) / 2 + metrics.ascent();
    QString element = QStringLiteral("<text x=\"%1\" y=\"%2\" fill=\"%3\"")
                          .arg(Num(x), Num(y), Colour(t.colour));
    if (anchor != QLatin1String("start"))
        element += QStringLiteral(" text-anchor=\"%1\"").arg(anchor);
    if (t.angle != 0)
        element += QStringLiteral(" transform=\"translate(%1 %2) rotate(%3)\"")
                       .arg(t.origin.x())
                       .arg(t.origin.y())
                       .arg(t.angle);
    return element + QLatin1Char('>') + Escaped(t.text) + QStringLiteral("</text>\n");
}

// The band as rectangles, one per stretch of columns that share a run of rows in one shade,
// grouped by shade: a few thousand elements for a full-width picture instead of one per pixel.
QString BandElements(const OverviewPicture::Band& band) {
    const int columns = static_cast<int>(band.top.size());
    std::vector<QString> byShade(band.palette.size());
    using Run = std::tuple<int, int, int>; // first row, last row, shade
    // The runs of the previous column that may still grow to the right, each with the column where
    // it began. A run is the key as a whole: a change of first row, last row or shade ends its
    // rectangle.
    std::map<Run, int> open;               // -> first column
    auto close = [&](const Run& run, int from, int to) {
        const auto& [y0, y1, shade] = run;
        byShade[static_cast<std::size_t>(shade)] +=
            QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"/>\n")
                .arg(band.left + from)
                .arg(y0)
                .arg(to - from + 1)
                .arg(y1 - y0 + 1);
    };
    // Goes one step past the last column: there `now` stays empty, so every rectangle still open
    // is closed. A run found in columns 0, 1 and 2 of three is closed at c = 3 with to = 2, which
    // makes its width 3.
    for (int c = 0; c <= columns; ++c) {
        std::map<Run, int> now;
        if (c < columns) {
            const auto i = static_cast<std::size_t>(c);
            int runStart = band.top[i];
            // top and bottom must lie within the rows of lengthOfRow, since shadeAt does not check
            // its index. A column whose top is below its bottom yields no runs.
            for (int y = band.top[i]; y <= band.bottom[i]; ++y) {
                const auto shadeAt = [&](int row) {
                    return band.shades[i]
                                      [band.lengthOfRow[static_cast<std::size_t>(row - band.areaTop)]];
                };
                // The test for the last row comes first, so that shadeAt is not asked for a row
                // beyond the column's bottom. Neighbouring lengths of equal shade merge into one
                // run.
                if (y == band.bottom[i] || shadeAt(y + 1) != shadeAt(y)) {
                    now.emplace(Run{runStart, y, shadeAt(y)}, c);
                    runStart = y + 1;
                }
            }
        }
        // A run that is also in this column inherits its earlier first column; one that is not
        // ended at c - 1. This must come before `open` is replaced, or the starting columns would
        // be lost.
        for (const auto& [run, from] : open) {
            const auto kept = now.find(run);
            if (kept == now.end())
                close(run, from, c - 1);
            else
                kept->second = from;
        }
        open = std::move(now);
    }
    // crispEdges asks the viewer not to smooth edges, which could otherwise leave faint seams
    // between touching rectangles when the picture is scaled.
    QString out = QStringLiteral("<g shape-rendering=\"crispEdges\">\n");
    for (std::size_t shade = 0; shade < byShade.size(); ++shade)
        if (!byShade[shade].isEmpty())
            out += QStringLiteral("<g fill=\"%1\">\n").arg(Colour(band.palette[shade])) +
                   byShade[shade] + QStringLiteral("</g>\n");
    return out + QStringLiteral("</g>\n");
}

} // namespace

void OverviewPicture::Paint(QPainter& painter) const {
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
                           // Pen and brush carry over from item to item, so each handler sets what
                           // it depends on: without NoBrush here, a frame after a polygon would be
                           // filled with the polygon's colour.
                           painter.setPen(f.colour);
                           painter.setBrush(Qt::NoBrush);
                           painter.drawRect(f.rect);
                       },
                       [&](const Polygon& p) {
                           painter.setPen(Qt::NoPen);
                           painter.setBrush(p.colour);
                           painter.drawPolygon(p.points);
                       },
                       [&](const Text& t) {
                           // The box is relative to the origin, about which the text turns. The
                           // inner save and restore keep that shift and rotation from adding up
                           // over the items that follow.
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
    // QFontInfo describes the font really in use, and has a pixel size even when the font was set
    // in points.
    const QFontInfo info(font);
    const QFontMetricsF metrics(font);
    // The face on screen first, then faces of the same build that browsers find anywhere, then
    // the generic family, so that no viewer falls back to a serif face.
    QString families = QStringLiteral("'%1', 'Liberation Sans', Arial, Helvetica, sans-serif")
                           .arg(Escaped(info.family()).replace(QLatin1Char('\''), QString()));
    QString out;
    out += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    out += QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
                          "width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\" "
                          "font-family=\"%3\" font-size=\"%4px\" xml:space=\"preserve\">\n")
               .arg(size.width())
               .arg(size.height())
               .arg(families)
               .arg(info.pixelSize());
    out += QStringLiteral("<title>%1</title>\n").arg(Escaped(title));
    out += QStringLiteral("<rect width=\"%1\" height=\"%2\" fill=\"%3\"/>\n")
               .arg(size.width())
               .arg(size.height())
               .arg(Colour(background));
    for (const Item& item : items) {
        // std::visit needs the same return type from every handler, so each of them returns a
        // QString.
        out += std::visit(
            Overloaded{
                [&](const Fill& f) {
                    return QStringLiteral(
                               "<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
                        .arg(f.rect.x())
                        .arg(f.rect.y())
                        .arg(f.rect.width())
                        .arg(f.rect.height())
                        .arg(Colour(f.colour));
                },
                [&](const Line& l) {
                    // Through the middle of the pixels, square ends taking in both end pixels.
                    return QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" "
                                          "stroke=\"%5\" stroke-linecap=\"square\"/>\n")
                        .arg(Num(l.from.x() + 0.5), Num(l.from.y() + 0.5), Num(l.to.x() + 0.5),
                             Num(l.to.y() + 0.5), Colour(l.colour));
                },
                [&](const Frame& f) {
                    // drawRect's outline reaches one pixel beyond the rect's width and height. For
                    // x = 10 and width = 5 it covers pixels 10 to 15; the stroke from 10.5 to
                    // 15.5, one unit wide, covers the same ones.
                    return QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" "
                                          "fill=\"none\" stroke=\"%5\"/>\n")
                        .arg(Num(f.rect.x() + 0.5), Num(f.rect.y() + 0.5),
                             QString::number(f.rect.width()), QString::number(f.rect.height()),
                             Colour(f.colour));
                },
                [&](const Polygon& p) {
                    QString points;
                    for (const QPoint& pt : p.points)
                        points += QStringLiteral("%1,%2 ").arg(pt.x()).arg(pt.y());
                    return QStringLiteral("<polygon points=\"%1\" fill=\"%2\"/>\n")
                        .arg(points.trimmed(), Colour(p.colour));
                },
                [&](const Text& t) { return TextElement(t, metrics); },
                [&](const Band& b) { return BandElements(b); },
            },
            item);
    }
    out += QStringLiteral("</svg>\n");
    return out.toUtf8();
}
