// Holds a window's repaints to the screen's pace. The replay may change what a window shows
// every millisecond; the widgets take every change at once (their texts and values are always
// the newest), but the window is painted and sent to the display at most once a frame: the
// first change after a pause at once, the ones that follow together when the frame is over.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

class RepaintPacer : public QObject {
    Q_OBJECT

public:
    // Paces `window`, a top-level widget, for as long as it lives; it owns the pacer.
    explicit RepaintPacer(QWidget* window);

    // The least time between two paints: the frame of the screen the window is on.
    int FrameMs() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FrameOver();

    QWidget* window_;
    QElapsedTimer sincePaint_;
    QTimer frame_;
    bool releasing_ = false; // the held repaint is being let through
};
