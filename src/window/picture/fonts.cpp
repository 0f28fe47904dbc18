#include "fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

namespace fonts {

QString SansFamily() {
    return QStringLiteral("Liberation Sans");
}

QString MonoFamily() {
    return QStringLiteral("Liberation Mono");
}

namespace {

// The hint only matters where the family is missing altogether: a face of the same kind then.
// Unhinted, the letters advance by the faces' own widths on every platform, so a text takes the
// same room on Windows as on Linux. On Windows it also takes the faces through DirectWrite, which
// tells them apart by their files: Windows' own engine tells them apart by their unique name,
// which the regular and the bold Liberation share ("Ascender - Liberation Sans"), and a PDF
// then embedded the first of them, bold, for all its text.
QFont Face(const QString& family, QFont::StyleHint hint, int pixels) {
    QFont font(family);
    font.setStyleHint(hint);
    font.setHintingPreference(QFont::PreferNoHinting);
    if (pixels > 0)
        font.setPixelSize(pixels);
    return font;
}

} // namespace

QFont Sans(int pixels) {
    return Face(SansFamily(), QFont::SansSerif, pixels);
}

QFont Mono() {
    QFont font = Face(MonoFamily(), QFont::TypeWriter, 0);
    font.setFixedPitch(true);
    return font;
}

QString SvgSansFamilies(const QString& drawn) {
    QString families = SansFamily() + QStringLiteral(", Arial, sans-serif");
    QString first = drawn;
    first.remove(QLatin1Char('\''));
    if (first.isEmpty() || first == SansFamily())
        return families;
    return QLatin1Char('\'') + first + QStringLiteral("', ") + families;
}

void LoadShippedFonts() {
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const QString& name : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name))
        QFontDatabase::addApplicationFont(folder.filePath(name));
}

} // namespace fonts
