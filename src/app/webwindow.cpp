// The window's start in a web page. The page differs from a desktop in three ways that matter
// here: it has no folder of the user's, so a finished report is handed to the browser as a
// download; an event loop cannot be nested, so the error report is a dialog that does not wait;
// and it has no fonts or Qt translations of the system's, so the program carries its own.
#include "window.h"

#include "companions.h"
#include "engine/runstate.h"
#include "fonts.h"
#include "qttranslation.h"
#include "run/filenames.h"
#include "stepwindow.h"
#include "system/system.h"
#include "tform1.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <set>
#include <string>

#include <emscripten.h>

namespace knight {

namespace {

// What a test in the browser reads back after each change of the results: the start-square
// box, how many tours the run found and the results list as the window shows it.
// clang-format off
EM_JS(void, PublishResults, (const char* box, int tours, const char* results), {
    globalThis.knight5Results = {
        box: UTF8ToString(box), tours: tours, results: UTF8ToString(results)
    };
});
// clang-format on

// The same for the step window, when its action opens or raises it and at each step of the
// replay: its title and the step it shows.
// clang-format off
EM_JS(void, PublishStepWindow, (const char* title, int step), {
    globalThis.knight5StepWindow = {title: UTF8ToString(title), step: step};
});
// clang-format on

// The page's file system lives in memory: a file the program wrote there is the one the
// desktop program leaves in its folder, byte for byte, and goes to the user as a download
// under the same name.
void Offer(const std::string& fileName) {
    const QString name = QString::fromStdString(fileName);
    QFile file(name);
    if (file.open(QIODevice::ReadOnly))
        QFileDialog::saveFileContent(file.readAll(), name);
}

// The report of a finished run, each time a run finishes, as the desktop rewrites it.
void OfferReport() {
    if (State.RunFinished && !State.ReportFileName.empty())
        Offer(State.ReportFileName);
}

// The all-moves file once the export has written it. It stays in the page's file system, so a
// second export from the same square finds the name taken and writes nothing, as on the
// desktop: within the page's life a file is offered once. Only the program writes files there,
// so a name that stands is one it wrote.
void OfferAllMoves(const TForm1& form, std::set<std::string>& offered) {
    const std::string name = AllMovesFileNameOf(form.Edit1Text());
    if (EntryExists(name) && offered.insert(name).second)
        Offer(name);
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
    Companions& companions = Wire(*form);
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
    QObject::connect(form, &TForm1::resultsChanged, form, [form, results] {
        OfferReport();
        PublishResults(form->Edit1Text().c_str(), State.SolutionCount,
                       results->toPlainText().toUtf8().constData());
    });
    // After the window's own handler of the button, which exports.
    auto* offered = new std::set<std::string>;
    QObject::connect(form->findChild<QPushButton*>(QStringLiteral("Button1")),
                     &QPushButton::clicked, form,
                     [form, offered] { OfferAllMoves(*form, *offered); });
    // After the companions' own handler, which has opened the window, and after the window has
    // followed the replay to its next step.
    const auto publishStep = [form] {
        if (const auto* step = form->findChild<StepWindow*>())
            PublishStepWindow(step->windowTitle().toUtf8().constData(), step->ShownStep());
    };
    QObject::connect(companions.ActionOf(Companions::Opener::Step), &QAction::triggered, form,
                     publishStep);
    QObject::connect(form, &TForm1::replayStepShown, form, publishStep, Qt::QueuedConnection);
    form->show();
    return app->exec();
}

} // namespace knight
