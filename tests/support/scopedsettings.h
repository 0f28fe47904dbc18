// The program's settings, for the duration of a test, in a fresh temporary folder of their own:
// nothing is read from or left in the user's own settings, whoever runs the tests, and no test
// sees what another one remembered.
#pragma once

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

namespace knight::testing {

class ScopedSettings {
public:
    // Call after the application object exists, before any setting is read.
    ScopedSettings() {
        QCoreApplication::setOrganizationName(QStringLiteral("knight5"));
        QCoreApplication::setApplicationName(QStringLiteral("knight5"));
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
    }
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

private:
    QTemporaryDir dir_;
};

} // namespace knight::testing
