// What a screen reader reads of a widget that follows the replay or the tours: the widget's
// accessible description, which says what it shows now, and an event each time that changes.
// Screen readers read the description when they come to the widget, but do not speak its
// changes: what is to be heard as it happens is said through the Speaker.
// The replay may show a step every millisecond, which no one can listen to: changes are told at
// most once per gap, the first at once and the newest when the gap is over, and the widget's
// owner tells it at once when the replay comes to a stop.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QWidget;

class Announcer : public QObject {
public:
    // Tells what `describe` says of `widget`, no more often than once per `gapMs`. When it says
    // nothing, the widget's description goes back to what it was when this was made.
    Announcer(QWidget* widget, std::function<QString()> describe, int gapMs = DefaultGapMs);

    // What the widget shows has changed: told now, or when the gap since the last telling is over.
    void Changed();
    // Told now, even when it is what was told last: the replay paused, and the user wants to hear
    // where.
    void TellNow();

    // A few tellings a second: as fast as a screen reader's short phrase can be heard.
    static constexpr int DefaultGapMs = 400;

private:
    void Tell();
    void GapOver();

    QWidget* widget_;
    std::function<QString()> describe_;
    QString resting_;
    QTimer gap_;
    bool pending_ = false;
};
