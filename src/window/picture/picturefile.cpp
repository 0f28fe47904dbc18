#include "picturefile.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QSaveFile>

namespace {

const QString PngFilter = QStringLiteral("Рисунок PNG (*.png)");
const QString SvgFilter = QStringLiteral("Рисунок SVG (*.svg)");
const QString PdfFilter = QStringLiteral("Документ PDF (*.pdf)");

// The save dialog's file list with its dates written the Russian way, like every other text of
// the dialog, whatever the system's own locale.
class RussianDates : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        constexpr int DateColumn = 3; // QFileSystemModel's "Date Modified"
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || index.column() != DateColumn || files == nullptr)
            return QIdentityProxyModel::data(index, role);
        return QLocale(QLocale::Russian, QLocale::Russia)
            .toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
    }
};

} // namespace

QFileDialog* NewPictureSaveDialog(QWidget* parent, const QString& title, const QString& suggested,
                                  bool offerPdf) {
    const QFileInfo file(suggested);
    auto* dialog = new QFileDialog(parent, title, file.absolutePath());
    // Qt's own dialog, not the desktop's: only it speaks the program's language, Qt's Russian
    // texts and Russian dates alike. Its widgets exist from here on, which the dates' model needs.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setProxyModel(new RussianDates(dialog));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(offerPdf ? QStringList{PngFilter, SvgFilter, PdfFilter}
                                    : QStringList{PngFilter, SvgFilter});
    // The dialog adds the suffix before it checks for a file to replace, so that the question
    // is asked about the very file that will be written.
    dialog->setDefaultSuffix(QStringLiteral("png"));
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog](const QString& f) {
        dialog->setDefaultSuffix(f == SvgFilter   ? QStringLiteral("svg")
                                 : f == PdfFilter ? QStringLiteral("pdf")
                                                  : QStringLiteral("png"));
    });
    dialog->selectFile(file.fileName());
    return dialog;
}

bool IsSvgFileName(const QString& fileName) {
    return fileName.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
}

bool IsPdfFileName(const QString& fileName) {
    return fileName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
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
