#include "picturefile.h"

#include "run/showntext.h"
#include "system/system.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>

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

// A file's name is shown in full, but a name pasted by mistake must not fill the screen.
constexpr std::size_t ShownNameLimit = 400;

// Qt's dialog asks its own question before it replaces a file, and takes the file's name in it for
// markup: a name such as "<b>x</b>.png" would not be shown as it is. This one asks ours.
class PictureSaveDialog : public QFileDialog {
public:
    PictureSaveDialog(QWidget* parent, const QString& title, const QString& folder)
        : QFileDialog(parent, title, folder) {
        setOption(QFileDialog::DontConfirmOverwrite);
    }

    void accept() override {
        // The files as the dialog would take them, the added suffix included.
        const QStringList files = selectedFiles();
        if (acceptMode() == AcceptSave && files.size() == 1) {
            const QFileInfo file(files.first());
            if (file.exists() && !file.isDir() &&
                !AskToReplace(this, windowTitle(), file.absoluteFilePath()))
                return;
        }
        QFileDialog::accept();
    }
};

// A message box whose text is plain text from the start: set before the format, the text would
// be parsed as markup once, and an image it names loaded.
void SetPlainText(QMessageBox& box, const QString& text) {
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
}

} // namespace

QFileDialog* NewPictureSaveDialog(QWidget* parent, const QString& title, const QString& suggested,
                                  bool offerPdf) {
    const QFileInfo file(suggested);
    auto* dialog = new PictureSaveDialog(parent, title, file.absolutePath());
    // Qt's own dialog, not the desktop's: only it speaks the program's language, Qt's Russian
    // texts and Russian dates alike, and only it lets the program ask before replacing a file.
    // Its widgets exist from here on, which the dates' model needs.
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

bool AskToReplace(QWidget* parent, const QString& title, const QString& fileName) {
    QMessageBox box(QMessageBox::Warning, title, QString(), QMessageBox::Yes | QMessageBox::No,
                    parent);
    SetPlainText(box, QStringLiteral("Файл «%1» уже существует.\nЗаменить его?")
                          .arg(ShownFileName(QDir::toNativeSeparators(fileName))));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString ShownFileName(const QString& fileName) {
    return QString::fromStdString(
        knight::ShownText(fileName.toStdString(), ShownNameLimit, knight::Coding::Invisible));
}

void ShowPlainError(QWidget* parent, const QString& title, const QString& message) {
    QMessageBox box(QMessageBox::Critical, title, QString(), QMessageBox::Ok, parent);
    SetPlainText(box, message);
    box.exec();
}

QString SaveFailureMessage(const QString& fileName, const QString& reason) {
    return QStringLiteral("Не удалось сохранить рисунок в файл «%1»: %2")
        .arg(ShownFileName(QDir::toNativeSeparators(fileName)), reason);
}

bool IsSvgFileName(const QString& fileName) {
    return fileName.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
}

bool IsPdfFileName(const QString& fileName) {
    return fileName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

QString WriteWholeFile(const QString& fileName, const QByteArray& bytes) {
    // The system layer's writer, so that a failure is worded as every other file error of the
    // program is, in the same Russian words.
    try {
        knight::WriteFileReplacing(
            fileName.toStdString(),
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        return {};
    } catch (const knight::IoError& e) {
        return QString::fromStdString(e.Reason());
    }
}
