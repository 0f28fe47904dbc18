#include "repaintpacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

RepaintPacer::RepaintPacer(QWidget* window) : QObject(window), window_(window) {
    frame_.setSingleShot(true);
    frame_.setTimerType(Qt::PreciseTimer);
    connect(&frame_, &QTimer::timeout, this, &RepaintPacer::FrameOver);
    window->installEventFilter(this);
}

int RepaintPacer::FrameMs() const {
    const QScreen* screen = window_->screen();
    const qreal rate = screen != nullptr && screen->refreshRate() > 1 ? screen->refreshRate() : 60;
    return std::max(1, static_cast<int>(std::lround(1000 / rate)));
}

// Qt paints a window's dirty widgets when the window gets an UpdateRequest, and asks for no
// other while one is on its way: holding it back keeps the dirty region growing until the frame
// is over, when one repaint draws the lot.
bool RepaintPacer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || event->type() != QEvent::UpdateRequest || releasing_)
        return false;
    if (frame_.isActive())
        return true;
    const int frameMs = FrameMs();
    if (!sincePaint_.isValid() || sincePaint_.elapsed() >= frameMs) {
        sincePaint_.start();
        return false;
    }
    frame_.start(static_cast<int>(frameMs - sincePaint_.elapsed()));
    return true;
}

void RepaintPacer::FrameOver() {
    sincePaint_.start();
    releasing_ = true;
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window_, &request);
    releasing_ = false;
}
