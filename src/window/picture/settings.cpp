/*
 * Looks at the candidate files anew on every read and write, so one replaced while the program
 * runs is noticed at the next call.
 */
#include "settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

bool SettingsCanBeOpened() {
    // Both names must be set before the first call: these paths and the default QSettings() are
    // built from them.
    const QString organization = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        // Native settings are .conf files on Linux; the tests keep theirs as .ini.
        for (const QString& suffix : {QStringLiteral(".conf"), QStringLiteral(".ini")}) {
            for (const QString& file : {folder + QLatin1Char('/') + organization +
                                            QLatin1Char('/') + application + suffix,
                                        folder + QLatin1Char('/') + organization + suffix}) {
                const QFileInfo info(file);
                // A symlink counts as what it leads to; one that leads nowhere, as absent.
                if (info.exists() && !info.isFile())
                    return false;
            }
        }
    }
    return true;
}

QVariant ReadSetting(const QString& key) {
    if (!SettingsCanBeOpened())
        return {};
    return QSettings().value(key);
}

void WriteSetting(const QString& key, const QVariant& value) {
    if (SettingsCanBeOpened())
        QSettings().setValue(key, value);
}

int RememberedInt(const QVariant& value, int least, int most, int fallback) {
    bool ok = false;
    // An invalid value, a word or a number too large for int leaves `ok` false; with 50..200,
    // "120" gives 120 and "900" the fallback.
    const int n = value.toString().toInt(&ok);
    return ok && n >= least && n <= most ? n : fallback;
}
