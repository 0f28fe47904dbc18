// Qt's own texts in Russian: button captions, key names, the file dialog, the command line's
// help. The program writes its own texts in Russian; these make Qt's match them.
#pragma once

#include <QString>

namespace knight {

// Installs Qt's Russian texts (qtbase_ru.qm) into the running application for the rest of the
// process, from `directory`, Qt's translations folder unless given: on Debian the folder of
// qt6-translations-l10n, which the package recommends; on Windows the translations folder beside
// the program, which its packages carry. The file is Qt's, under the GPL with Qt's exception,
// and stays a file of its own beside the program rather than a part of it. Returns whether it
// was found; without it Qt's texts stay English. Call once the application object exists,
// before any widget.
bool InstallQtTranslation(const QString& directory = QString());

} // namespace knight
