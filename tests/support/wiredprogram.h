// The program as main() wires it, for the window's QtTest suites: a working folder and settings
// of its own, the main window with its companions, shown, and a search run typed into it as a
// user types it. Made in initTestCase, after the application object, and dropped in
// cleanupTestCase: the window goes first, then its settings and its folder.
#pragma once

#include "companions.h"
#include "engine/runstate.h"
#include "support/formdriver.h"
#include "support/scopedsettings.h"
#include "support/workdir.h"
#include "tform1.h"

#include <QLineEdit>
#include <QStringList>

namespace knight::testing {

class WiredProgram {
public:
    WiredProgram() : companions_(Wire(form_)) {
        form_.SetErrorReport([this](const QString& m) { errors_ << m; });
        form_.show();
    }
    WiredProgram(const WiredProgram&) = delete;
    WiredProgram& operator=(const WiredProgram&) = delete;

    TForm1& Form() { return form_; }
    ::Companions& Wired() { return companions_; }
    // The error messages the form showed, in order.
    QStringList& Errors() { return errors_; }

    // Types `square` into the start-square box and presses Enter, then stops the browser's
    // stepping, which would move the tour on show under the tests.
    void Run(const QString& square) {
        TypeSquareAndEnter(Child<QLineEdit>(form_, QStringLiteral("Edit1")), square);
        form_.Timer1->stop();
    }

private:
    ScopedWorkDir dir_;
    ScopedSettings settings_;
    QStringList errors_;
    TForm1 form_;
    ::Companions& companions_; // owned by the form
};

} // namespace knight::testing
