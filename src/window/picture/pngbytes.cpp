/*
 * Paints into an opaque image in memory and returns it encoded, with no file touched.
 */
#include "pngbytes.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cmath>

QByteArray PngBytes(QSize size, qreal ratio, const std::function<void(QPainter&)>& paint,
                    std::optional<QColor> background) {
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // The unit is dots per metre, 96 to the inch at ratio 1: ratio 2 gives 7559.
    const int dotsPerMetre = static_cast<int>(std::lround(ratio * 96 / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // Without a background the pixels start uninitialised, so `paint` must cover them all.
    if (background)
        image.fill(*background);
    {
        QPainter painter(&image);
        paint(painter);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
