// The window's start in a web page. The page differs from a desktop in three ways that matter
// here: it has no folder of the user's, so a finished report is handed to the browser as a
// download; an event loop cannot be nested, so the error report is a dialog that does not wait;
// and it has no fonts or Qt translations of the system's, so the program carries its own.
#include "window.h"

#include "companions.h"
#include "engine/runstate.h"
#include "fonts.h"
#include "qttranslation.h"
#include "system/system.h"
#include "tform1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QMessageBox>
#include <QPlainTextEdit>

#include <emscripten.h>

namespace knight {

namespace {

// What a test in the browser reads back after each change of the results: how many tours the
// run found and the results list as the window shows it.
EM_JS(void, PublishResults, (int tours, const char* results),
      { globalThis.knight5Results = {tours : tours, results : UTF8ToString(results)}; });

// The page's file system lives in memory: the report the run wrote there is the one the
// desktop program leaves in its folder, byte for byte, and goes to the user as a download
// under the same name.
void OfferReport() {
    if (!State.RunFinished || State.ReportFileName.empty())
        return;
    const QString name = QString::fromStdString(State.ReportFileName);
    QFile report(name);
    if (report.open(QIODevice::ReadOnly))
        QFileDialog::saveFileContent(report.readAll(), name);
}

void LoadCarriedFonts() {
    const QDir folder(QStringLiteral(":/fonts"));
    for (const QString& name : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name))
        QFontDatabase::addApplicationFont(folder.filePath(name));
    // The main window asks for Times New Roman, which a desktop maps to Liberation Serif, a face
    // of the same metrics: the page has no font configuration to do that.
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
}

} // namespace

int RunWindow(int argc, char* argv[]) {
    // In a page exec() hands the thread back to the browser and never returns, and main()'s
    // frame does not outlive that: what the page shows lives on the heap, for the page's life.
    auto* app = new QApplication(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("knight5"));
    QCoreApplication::setApplicationName(QStringLiteral("knight5"));
    InstallQtTranslation(QStringLiteral(":/translations"));
    LoadCarriedFonts();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/knight5.ico")));

    auto* form = new TForm1;
    Wire(*form);
    form->SetErrorReport([form](const QString& message) {
        // The same box as on the desktop, with the same text; it does not wait for its button,
        // which a page cannot do, and the handler that failed has ended already.
        auto* box = new QMessageBox(QMessageBox::Critical, form->windowTitle(), QString(),
                                    QMessageBox::Ok, form);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setTextFormat(Qt::PlainText);
        box->setText(message);
        box->open();
    });
    const auto* results = form->findChild<QPlainTextEdit*>(QStringLiteral("Memo2"));
    QObject::connect(form, &TForm1::resultsChanged, form, [results] {
        OfferReport();
        PublishResults(State.SolutionCount, results->toPlainText().toUtf8().constData());
    });
    form->show();
    return app->exec();
}

} // namespace knight
