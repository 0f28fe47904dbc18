#include "announcer.h"

#include <QAccessible>
#include <QWidget>

Announcer::Announcer(QWidget* widget, std::function<QString()> describe, int gapMs)
    : QObject(widget), widget_(widget), describe_(std::move(describe)),
      resting_(widget->accessibleDescription()) {
    gap_.setSingleShot(true);
    gap_.setInterval(gapMs);
    connect(&gap_, &QTimer::timeout, this, &Announcer::GapOver);
}

void Announcer::Changed() {
    if (gap_.isActive()) {
        pending_ = true;
        return;
    }
    Tell();
}

void Announcer::TellNow() {
    Tell();
}

void Announcer::GapOver() {
    if (pending_)
        Tell();
}

void Announcer::Tell() {
    pending_ = false;
    gap_.start();
    QString description = describe_();
    if (description.isEmpty())
        description = resting_;
    if (description == widget_->accessibleDescription()) {
        // Newer Qt sends nothing when the same text is set again: the event alone makes it heard.
        QAccessibleEvent event(widget_, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    } else {
        widget_->setAccessibleDescription(description); // which sends the event
    }
}
