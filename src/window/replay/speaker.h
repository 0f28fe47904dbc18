// What the program says aloud through a screen reader. A screen reader speaks what gets the
// focus, and little else: a change of a name or a description on this toolkit's bridge reaches
// it in a form it cannot speak. What it does speak, wherever the focus is, is a notification
// that shows itself; so the program keeps one invisible notification, whose name is the line to
// say, and shows it again for every line. Nothing of it is drawn.
//
// It also tells who moved things: a change made while a key of the user's is being handled is
// the user's, and is said at once; one made by a timer is the program's own, and is said only
// now and then, and never over the user's keys.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class Speaker : public QObject {
    Q_OBJECT

public:
    // Says `line` now. Empty lines are not said.
    static void Say(const QString& line);
    // The last line said, empty before the first, and how many have been said.
    static QString LastLine();
    static int SaidCount();

    // Whether a key press of the user's is being handled now: what changes now is the user's
    // doing.
    static bool ByKey();
    // Whether the user has pressed a key in the last `ms` milliseconds.
    static bool KeyPressedWithin(int ms);

    // Starts listening to the user's keys, which ByKey and KeyPressedWithin tell of. The first
    // Say starts it too; a window that asks ByKey before anything was said calls it first.
    static Speaker& Instance();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Speaker();

    QString line_;
    int said_ = 0;
    int keysInHand_ = 0;
    QElapsedTimer sinceKey_;
};

// Says a line that follows something running on by itself (a replay, the tours shown in turn):
// at most once per gap, never while the user presses keys, and the newest line when the gap is
// over. A change by the user's key is said at once, and starts the gap anew.
class PacedSpeech : public QObject {
public:
    // `listened` says whether the user still follows what runs on (its widget has the focus): a
    // line left for the end of the gap is said only then.
    PacedSpeech(QObject* parent, std::function<bool()> listened, int gapMs = DefaultGapMs);

    // `line` has become what is to be said; `byKey` says whether the user's key made it so.
    void Changed(const QString& line, bool byKey);
    // Nothing more is to be said of what was changed before.
    void Drop();

    // Slow enough for a whole sentence and a breath between.
    static constexpr int DefaultGapMs = 2000;

private:
    void SayPending();

    std::function<bool()> listened_;
    QString pending_;
    QTimer gap_;
};
