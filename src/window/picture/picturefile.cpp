#include "picturefile.h"

#include "run/showntext.h"
#include "system/system.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QRegularExpression>

#include <functional>
#include <utility>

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
    // `finalName` turns the name the dialog gives into the file that will be written.
    PictureSaveDialog(QWidget* parent, const QString& title, const QString& folder,
                      std::function<QString(const QString&)> finalName = {})
        : QFileDialog(parent, title, folder), finalName_(std::move(finalName)) {
        setOption(QFileDialog::DontConfirmOverwrite);
    }

    void accept() override {
        // The files as the dialog would take them, the added suffix included.
        const QStringList files = selectedFiles();
        if (acceptMode() == AcceptSave && files.size() == 1) {
            const QFileInfo file(finalName_ ? finalName_(files.first()) : files.first());
            if (file.exists() && !file.isDir() &&
                !AskToReplace(this, windowTitle(), file.absoluteFilePath()))
                return;
        }
        QFileDialog::accept();
    }

private:
    std::function<QString(const QString&)> finalName_;
};

// The longest name a folder takes, in bytes of UTF-8, as the file system counts it.
constexpr qsizetype NameLimit = 255;

// Qt's dialog greys out its save button for a name longer than the folder takes, and says
// nothing; this line under the name says why.
void TellOfLongNames(QFileDialog& dialog) {
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (name == nullptr || grid == nullptr)
        return;
    auto* notice = new QLabel(
        QStringLiteral("Имя файла длиннее %1 байт: такое имя система не примет.").arg(NameLimit),
        &dialog);
    notice->setObjectName(QStringLiteral("nameTooLong"));
    notice->setWordWrap(true);
    notice->hide();
    grid->addWidget(notice, grid->rowCount(), 0, 1, grid->columnCount());
    QObject::connect(name, &QLineEdit::textChanged, notice, [notice](const QString& text) {
        const QString last = text.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
        notice->setVisible(last.toUtf8().size() > NameLimit);
    });
}

// A message box whose text is plain text from the start: set before the format, the text would
// be parsed as markup once, and an image it names loaded.
void SetPlainText(QMessageBox& box, const QString& text) {
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
}

} // namespace

namespace {

PictureSaveDialog* NewSaveDialog(QWidget* parent, const QString& title, const QString& suggested,
                                 std::function<QString(const QString&)> finalName = {}) {
    const QFileInfo file(suggested);
    auto* dialog = new PictureSaveDialog(parent, title, file.absolutePath(), std::move(finalName));
    // Qt's own dialog, not the desktop's: only it speaks the program's language, Qt's Russian
    // texts and Russian dates alike, and only it lets the program ask before replacing a file.
    // Its widgets exist from here on, which the dates' model needs.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setProxyModel(new RussianDates(dialog));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    TellOfLongNames(*dialog);
    return dialog;
}

} // namespace

QFileDialog* NewStepSaveDialog(QWidget* parent, const QString& suggested) {
    if (!IsPdfFileName(suggested))
        return NewPictureSaveDialog(parent, QStringLiteral("Сохранить рисунок"), suggested, true);
    PictureSaveDialog* dialog =
        NewSaveDialog(parent, QStringLiteral("Сохранить лист"), suggested, WorksheetFileName);
    dialog->setNameFilters({PdfFilter});
    // "sheet" becomes "sheet.pdf" in the dialog already; a name with another suffix gets it
    // from WorksheetFileName, the question before replacing a file included.
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    dialog->selectFile(QFileInfo(suggested).fileName());
    return dialog;
}

QString WorksheetFileName(const QString& chosen) {
    return IsPdfFileName(chosen) ? chosen : chosen + QStringLiteral(".pdf");
}

QFileDialog* NewPictureSaveDialog(QWidget* parent, const QString& title, const QString& suggested,
                                  bool offerPdf) {
    const QFileInfo file(suggested);
    PictureSaveDialog* dialog = NewSaveDialog(parent, title, suggested);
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

void OpenPlainError(QWidget* parent, const QString& title, const QString& message) {
    auto* box = new QMessageBox(QMessageBox::Critical, title, QString(), QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    SetPlainText(*box, message);
    box->open();
}

QString SaveFailureMessage(const QString& fileName, const QString& reason, Saved what) {
    return QStringLiteral("Не удалось сохранить %1 в файл «%2»: %3")
        .arg(what == Saved::Worksheet ? QStringLiteral("лист") : QStringLiteral("рисунок"),
             ShownFileName(QDir::toNativeSeparators(fileName)), reason);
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
