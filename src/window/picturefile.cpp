#include "picturefile.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString PngFilter = QStringLiteral("Рисунок PNG (*.png)");
const QString SvgFilter = QStringLiteral("Рисунок SVG (*.svg)");

} // namespace

QFileDialog* NewPictureSaveDialog(QWidget* parent, const QString& suggested) {
    const QFileInfo file(suggested);
    auto* dialog = new QFileDialog(parent, QStringLiteral("Сохранить рисунок"), file.absolutePath());
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters({PngFilter, SvgFilter});
    // The dialog adds the suffix before it checks for a file to replace, so that the question
    // is asked about the very file that will be written.
    dialog->setDefaultSuffix(QStringLiteral("png"));
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog](const QString& f) {
        dialog->setDefaultSuffix(f == SvgFilter ? QStringLiteral("svg") : QStringLiteral("png"));
    });
    dialog->selectFile(file.fileName());
    return dialog;
}

bool IsSvgFileName(const QString& fileName) {
    return fileName.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
}

QString WriteWholeFile(const QString& fileName, const QByteArray& bytes) {
    // QSaveFile writes a temporary file beside the target and renames it into place on commit;
    // it never falls back to writing the target directly.
    QSaveFile file(fileName);
    file.setDirectWriteFallback(false);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return {};
    const QString reason = file.errorString();
    file.cancelWriting();
    return reason;
}
