// A picture as the bytes of a PNG file: drawn at `ratio` image pixels to each of its `size`
// screen pixels, with that resolution stated in the file, so that a viewer shows it at the size
// it had on the screen. What both picture windows save as PNG.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

#include <functional>
#include <optional>

class QPainter;

// `paint` draws the picture in screen pixels; `background` fills it first, when given.
QByteArray PngBytes(QSize size, qreal ratio, const std::function<void(QPainter&)>& paint,
                    std::optional<QColor> background = std::nullopt);
