// The program's settings (where the windows were left, the step window's zoom), read and written
// only where that cannot hold the program up, and read back with a default for anything that
// does not make sense: the files are the user's, and anything may stand in them.
#pragma once

#include <QString>
#include <QVariant>

// Whether every file the settings are kept in (the program's own and its organisation's, in each
// configuration folder) is a regular file or absent. Qt reads them as soon as settings are opened,
// and opening a named pipe there would wait for a writer for good.
bool SettingsCanBeOpened();

// The setting `key`, or nothing (an invalid QVariant) when it is not set or the settings cannot
// be opened.
QVariant ReadSetting(const QString& key);
// Keeps `value` under `key`, unless the settings cannot be opened.
void WriteSetting(const QString& key, const QVariant& value);

// A remembered whole number: `value` when it reads as one within least..most, otherwise
// `fallback`. Requires least <= most.
int RememberedInt(const QVariant& value, int least, int most, int fallback);
