#include "framepacer.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The share of the time the window may spend drawing while it follows the replay: one
// millisecond in 12, so that the replay's own ticks keep their pace.
constexpr int DrawingShare = 12;
// How much the cost of the newest frame weighs in the cost the share is taken of.
constexpr double CostWeight = 0.125;

// The refresh period of the screen the window is on, in whole milliseconds.
int FrameMs(const QWidget& widget) {
    const QScreen* screen = widget.screen();
    const qreal rate = screen != nullptr && screen->refreshRate() > 1 ? screen->refreshRate() : 60;
    return std::max(1, static_cast<int>(std::lround(1000 / rate)));
}

} // namespace

FramePacer::FramePacer(QWidget& widget, std::function<void(std::int32_t step, bool paced)> draw)
    : QObject(&widget), widget_(widget), draw_(std::move(draw)), frameMs_(FrameMs(widget)),
      intervalMs_(frameMs_) {
    frame_.setSingleShot(true);
    connect(&frame_, &QTimer::timeout, this, [this] { Draw(true); });
}

void FramePacer::Follow(std::int32_t step) {
    pending_ = step;
    if (!widget_.isVisible() || frame_.isActive())
        return;
    // The wait counts from the frame drawn last, not from the step after it, which comes a tick
    // later: at the screen's pace the frames then keep the screen's pace.
    const qint64 since = sinceDrawn_.isValid() ? sinceDrawn_.elapsed() : intervalMs_;
    frame_.start(static_cast<int>(std::max<qint64>(0, intervalMs_ - since)));
}

void FramePacer::DrawNow(std::int32_t step) {
    pending_ = step;
    frame_.stop();
    DrawNow();
}

void FramePacer::Forget(std::int32_t pending) {
    frame_.stop();
    pending_ = pending;
}

void FramePacer::DrawNow() {
    Draw(false);
}

void FramePacer::Draw(bool paced) {
    if (pending_ == drawn_)
        return;
    // The step is drawn now, not at the next paint event, so that its whole cost is measured
    // and the next one waits long enough to keep the drawing to its share.
    sinceDrawn_.start();
    draw_(pending_, paced);
    const double costMs = static_cast<double>(sinceDrawn_.nsecsElapsed()) / 1e6;
    // The share holds on average: a step that costs more than most (the code's line moves,
    // the stack grows past its room) does not hold the next few frames back, nor does a
    // cheap one let them crowd in.
    costMs_ = costMs_ == 0 ? costMs : costMs_ + (costMs - costMs_) * CostWeight;
    intervalMs_ = std::max(frameMs_, static_cast<int>(std::ceil(costMs_ * DrawingShare)));
}
