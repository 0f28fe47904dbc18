// Qt's own texts in Russian: button captions, key names, the file dialog, the command line's
// help. The program writes its own texts in Russian; these make Qt's match them.
#pragma once

#include <QString>

namespace knight {

// Where Qt's Russian texts came from.
enum class QtTranslationSource {
    System,  // the copy that goes with the Qt the program runs on
    BuiltIn, // the program's own copy, taken when it was built
    None,    // neither could be read: Qt's texts stay English
};

// Installs Qt's Russian texts into the running application for the rest of the process: from
// `systemDirectory` (Qt's translations folder unless given) when it has them, else from the
// copy built into the program. Call once the application object exists, before any widget.
QtTranslationSource InstallQtTranslation(const QString& systemDirectory = QString());

} // namespace knight
