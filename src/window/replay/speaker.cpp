#include "speaker.h"

#include "eventpacer.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

// The notification as a screen reader sees it: named by the last line, a child of the window
// the user is in, so that it is heard as that window's.
class SpokenLine : public QAccessibleObject {
public:
    explicit SpokenLine(Speaker* speaker) : QAccessibleObject(speaker) {}

    QAccessibleInterface* parent() const override {
        QWidget* window = QApplication::activeWindow();
        return window != nullptr ? QAccessible::queryAccessibleInterface(window) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? Speaker::LastLine() : QString();
    }
};

QAccessibleInterface* SpokenLineFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("Speaker"))
        return new SpokenLine(static_cast<Speaker*>(object));
    return nullptr;
}

} // namespace

Speaker::Speaker() : QObject(QCoreApplication::instance()) {
    QAccessible::installFactory(SpokenLineFactory);
    eventpacer::Install();
    QCoreApplication::instance()->installEventFilter(this);
}

Speaker& Speaker::Instance() {
    static Speaker* speaker = new Speaker; // the application owns it
    return *speaker;
}

void Speaker::Say(const QString& line) {
    if (line.isEmpty())
        return;
    Speaker& speaker = Instance();
    speaker.line_ = line;
    ++speaker.said_;
    QAccessibleEvent shown(&speaker, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QString Speaker::LastLine() {
    return Instance().line_;
}

int Speaker::SaidCount() {
    return Instance().said_;
}

bool Speaker::ByKey() {
    return Instance().keysInHand_ > 0;
}

bool Speaker::KeyPressedWithin(int ms) {
    const Speaker& speaker = Instance();
    return speaker.sinceKey_.isValid() && speaker.sinceKey_.elapsed() < ms;
}

bool Speaker::eventFilter(QObject* watched, QEvent* event) {
    // A key reaches the program as a shortcut or as a key press, offered to one object after
    // another; all of it is over once the events posted before it have been handled, so a call
    // posted now marks its end.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
        ++keysInHand_;
        sinceKey_.start();
        QMetaObject::invokeMethod(
            this, [this] { --keysInHand_; }, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

PacedSpeech::PacedSpeech(QObject* parent, std::function<bool()> listened, int gapMs)
    : QObject(parent), listened_(std::move(listened)) {
    gap_.setSingleShot(true);
    gap_.setInterval(gapMs);
    connect(&gap_, &QTimer::timeout, this, &PacedSpeech::SayPending);
}

void PacedSpeech::Changed(const QString& line, bool byKey) {
    if (byKey) {
        pending_.clear();
        Speaker::Say(line);
        gap_.start();
        return;
    }
    pending_ = line;
    if (!gap_.isActive())
        SayPending();
}

void PacedSpeech::Drop() {
    pending_.clear();
}

void PacedSpeech::SayPending() {
    if (pending_.isEmpty())
        return;
    if (!listened_()) {
        pending_.clear();
        return;
    }
    // Not over the user's keys: the gap starts again from the last one.
    if (Speaker::KeyPressedWithin(gap_.interval())) {
        gap_.start();
        return;
    }
    Speaker::Say(pending_);
    pending_.clear();
    gap_.start();
}
