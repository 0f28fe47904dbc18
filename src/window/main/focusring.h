// The focus mark of the controls that the style leaves unmarked: the memos, the grids and the
// scroll bars. While such a control has the keyboard focus, a ring in the highlight colour is
// painted over its own frame, in the frame's width, so that nothing moves or changes size; the
// line edits and the buttons keep the style's own mark.
#pragma once

#include <QObject>

class QWidget;

class FocusRing : public QObject {
public:
    // Gives `control` its ring for as long as it lives. A grid also loses the style's mark on its
    // current cell: a highlighted cell would look like a square of the tour it shows.
    static void Install(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusRing(QWidget* control);
};
