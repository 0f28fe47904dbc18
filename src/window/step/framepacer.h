// How the step window keeps up with a replay that may show a step every millisecond: it notes
// only the newest step and draws it at most once per screen frame, and less often where drawing
// costs more than a small share of the time, so that the replay keeps its pace.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

class QWidget;

class FramePacer : public QObject {
public:
    // `draw` draws a step now: `paced` when a frame of the replay draws it, else at once on the
    // screen when it returns. `widget` is the window, whose screen gives the frame's length.
    FramePacer(QWidget& widget, std::function<void(std::int32_t step, bool paced)> draw);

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
    void Draw(bool paced);

    std::function<void(std::int32_t, bool)> draw_;
    QTimer frame_;
    int frameMs_;
    int intervalMs_; // from one frame drawn to the next, at the least
    QElapsedTimer sinceDrawn_;
    std::int32_t pending_ = 0;
    std::int32_t drawn_ = 0;
    double costMs_ = 0; // of a frame, on average over the last few
};
