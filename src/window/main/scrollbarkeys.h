// Left and Right on a focused horizontal scroll bar move its thumb the way the arrow points.
// QScrollBar inverts its keys so that Up moves a vertical bar towards its start, and that turns
// Left and Right round on a horizontal one; the wheel and every other key keep Qt's behaviour.
#pragma once

#include <QObject>

class QScrollBar;

class ScrollBarKeys : public QObject {
public:
    // Gives `bar` the arrow keys for as long as it lives.
    static void Install(QScrollBar* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ScrollBarKeys(QScrollBar* bar);
};
