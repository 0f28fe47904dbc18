/*
 * Derives text heights from the window's size and the zoom, and steps through the ascending zoom
 * table.
 */
#include "steplayout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

int NearestZoom(int percent) {
    // Starting at 100 with a strict comparison lets 100 win its ties: 95 and 105 both give 100.
    int nearest = 100;
    for (const int z : ZoomSteps)
        if (std::abs(static_cast<long long>(z) - percent) <
            std::abs(static_cast<long long>(nearest) - percent))
            nearest = z;
    return nearest;
}

int ZoomIn(int percent) {
    const int* next = std::upper_bound(std::begin(ZoomSteps), std::end(ZoomSteps), percent);
    return next != std::end(ZoomSteps) ? *next : percent;
}

int ZoomOut(int percent) {
    // The first step not below `percent`, so the one before it is strictly smaller: 95 and 100
    // both give 90.
    const int* at = std::lower_bound(std::begin(ZoomSteps), std::end(ZoomSteps), percent);
    return at != std::begin(ZoomSteps) ? *(at - 1) : percent;
}

TextSizes SizesFor(QSize window, bool wide, int zoom) {
    const double across = wide ? 1366 : 768;
    const double down = wide ? 768 : 1366;
    const double scale = std::min(window.width() / across, window.height() / down);
    const auto px = [scale, zoom](double full, int least) {
        // The zoom applies after the minimum and may undercut it: 12 at 50 percent gives 6.
        return static_cast<int>(std::lround(std::max<double>(least, full * scale) * zoom / 100));
    };
    return {px(30, 13), px(38, 16), px(20, 12), px(18, 12)};
}

void SetTextSize(QWidget& widget, int pixels, bool bold) {
    QFont font = widget.font();
    if (font.pixelSize() == pixels && font.bold() == bold)
        return;
    font.setPixelSize(pixels);
    font.setBold(bold);
    widget.setFont(font);
}

bool IsWideSize(QSize size) {
    // Wide from 6:5 on, without rounding: 1200x1000 is wide, 1199x1000 is not.
    return size.width() * 5 >= size.height() * 6;
}
