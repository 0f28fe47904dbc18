// How the step window keeps up with a replay that may show a step every millisecond: it notes
// only the newest step and draws it at most once per screen frame, and less often where drawing
// costs more than a small share of the time, so that the replay keeps its pace.
#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

class QWidget;

class FramePacer : public QObject {
public:
    // `draw` draws a step now and returns once it is on the screen; `widget` is the window,
    // whose screen gives the frame's length.
    FramePacer(QWidget& widget, std::function<void(std::int32_t step)> draw);

    // The replay has shown `step`: drawn by the next frame, while the window is visible.
    void Follow(std::int32_t step);
    // Draws the newest step now, unless it is the one drawn already; and `step` first, when
    // given, as the newest.
    void DrawNow();
    void DrawNow(std::int32_t step);
    // Forgets what was drawn: the next step is drawn whatever it is.
    void Forget(std::int32_t pending);
    void Stop() { frame_.stop(); }

    void SetDrawn(std::int32_t step) { drawn_ = step; }

private:
    QWidget& widget_;
    std::function<void(std::int32_t)> draw_;
    QTimer frame_;
    int frameMs_;
    std::int32_t pending_ = 0;
    std::int32_t drawn_ = 0;
};
