#include "qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

// Outside any namespace, as Qt's resource initialiser must be called.
static void InitBuiltInTranslation() {
    Q_INIT_RESOURCE(qttranslations);
}

namespace knight {

QtTranslationSource InstallQtTranslation(const QString& systemDirectory) {
    // Lives as long as the process: Qt keeps only a pointer to an installed translator.
    static QTranslator translator;
    const QString dir = systemDirectory.isEmpty()
                            ? QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                            : systemDirectory;
    QtTranslationSource source = QtTranslationSource::System;
    if (!translator.load(QStringLiteral("qtbase_ru"), dir)) {
        // The library's static resources are only linked in when something names them.
        InitBuiltInTranslation();
        source = translator.load(QStringLiteral(":/knight5/translations/qtbase_ru.qm"))
                     ? QtTranslationSource::BuiltIn
                     : QtTranslationSource::None;
    }
    if (source != QtTranslationSource::None)
        QCoreApplication::installTranslator(&translator);
    return source;
}

} // namespace knight
