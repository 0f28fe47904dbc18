#include "qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace knight {

bool InstallQtTranslation(const QString& directory) {
    const QString dir =
        directory.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : directory;
    // A translator of its own each time, owned by the application, since Qt keeps only a pointer
    // to an installed one: a failed load then leaves whatever was installed before untouched.
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ru"), dir))
        return false;
    QCoreApplication::installTranslator(translator.release());
    return true;
}

} // namespace knight
