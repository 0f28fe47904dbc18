// Keeps a screen reader listening. Some widgets change hundreds of times a second while a replay
// runs or a run fills the results list, and each change is an accessibility event; a screen
// reader that gets thousands a second falls behind, stops speaking and makes every key of the
// program wait on it. So each object may send a few events a second of the kinds that follow its
// content (text, value, table data, selection), and a few of those that say what it is (name,
// description); the rest are dropped, and a name, description or value dropped is sent once more
// when the object may speak again, so that a screen reader ends up with the newest. A focus event
// from a widget that has no keyboard focus is dropped too: only the focused widget may say that it
// has the focus.
#pragma once

#include <QAccessible>

class QObject;

namespace eventpacer {

// Puts the pacer in front of whatever receives the accessibility events; once per process.
void Install();

// Drops every event of `type` from `object` from now on, for as long as it lives: what they would
// say is said better otherwise (a value aloud with its unit).
void Mute(QObject* object, QAccessible::Event type);

// How many events of each of the two paced groups one object may send in a second.
inline constexpr int EventsPerSecond = 8;

} // namespace eventpacer
