// The window's start in a web page. The page differs from a desktop in three ways that matter
// here: it has no folder of the user's, so a finished report, an export and a saved picture are
// handed to the browser as downloads; an event loop cannot be nested, so the error reports are
// boxes that do not wait and no file dialog opens; and it has no fonts or Qt translations of the
// system's, so the program carries its own.
#include "window.h"

#include "companions.h"
#include "engine/runstate.h"
#include "fonts.h"
#include "overviewwindow.h"
#include "picturefile.h"
#include "qttranslation.h"
#include "replaycontrol.h"
#include "run/filenames.h"
#include "stepwindow.h"
#include "system/system.h"
#include "tform1.h"
#include "treewindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <set>
#include <string>
#include <vector>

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
// replay: its title, the step its replay is at and its zoom in percent.
// clang-format off
EM_JS(void, PublishStepWindow, (const char* title, int step, int zoom), {
    globalThis.knight5StepWindow = {title: UTF8ToString(title), step: step, zoom: zoom};
});
// clang-format on

// The title of the window that has the keyboard, each time another one takes it, so that a test
// sends its keys once they have a window to go to.
// clang-format off
EM_JS(void, PublishActiveWindow, (const char* title), {
    globalThis.knight5Active = UTF8ToString(title);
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

// A picture saved in the page: written by its window into the page's file system, as it would be
// into a folder on the desktop, so that its bytes are the desktop's; then handed to the browser
// and dropped, so that saving again offers it anew.
template <class Window> void SaveAndOffer(Window& window, const QString& name) {
    if (window.SavePicture(name))
        Offer(name.toStdString());
    QFile::remove(name);
}

// The forms a picture is saved in, as the desktop's save dialog names them in its filters.
struct PictureForm {
    const char* text;
    const char* suffix;
};
constexpr PictureForm PictureForms[] = {
    {"Рисунок PNG", ".png"}, {"Рисунок SVG", ".svg"}, {"Документ PDF", ".pdf"}};

// The page has no folder to choose, so it asks only what the desktop's dialog asks beside the
// folder: the form, PNG first, as the dialog's first filter; PDF where the window writes one
// (the step window's handout, the tree on a page). The picture then goes as a download
// under the name the desktop suggests, its suffix the form's. The box does not wait.
template <class Window>
void AskPictureForm(Window& window, const QString& title, const QString& suggested, bool offerPdf) {
    auto* box =
        new QMessageBox(QMessageBox::Question, title, QString(), QMessageBox::Cancel, &window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    const QString base = QFileInfo(suggested).completeBaseName();
    box->setText(
        QStringLiteral("Рисунок «%1» браузер сохранит как загрузку. В каком виде?").arg(base));
    for (const PictureForm& form : PictureForms) {
        const QString suffix = QString::fromLatin1(form.suffix);
        if (!offerPdf && IsPdfFileName(suffix))
            continue;
        QPushButton* button = box->addButton(QString::fromUtf8(form.text), QMessageBox::AcceptRole);
        if (box->defaultButton() == nullptr)
            box->setDefaultButton(button);
        QObject::connect(button, &QPushButton::clicked, &window,
                         [&window, name = base + suffix] { SaveAndOffer(window, name); });
    }
    box->open();
}

// What the page's windows need that a desktop gives them. Each companion window, when it first
// shows, gets the page's saves and error boxes in place of its file dialog and its modal box;
// they are made when first asked for, so this watches for them. And when a window closes, the
// keyboard goes back to the last window that had it and is still shown, as a desktop's window
// manager gives it back: the page has none, and would leave the keys to no window at all.
class PageWindows : public QObject {
public:
    explicit PageWindows(QObject* parent) : QObject(parent) {
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
            if (window == nullptr)
                return;
            std::erase_if(active_, [window](const QPointer<QWindow>& w) { return w == window; });
            active_.emplace_back(window);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            Take(watched);
        else if (event->type() == QEvent::Hide && watched->isWidgetType() &&
                 static_cast<QWidget*>(watched)->isWindow())
            QTimer::singleShot(0, this, &PageWindows::GiveKeyboardBack);
        return QObject::eventFilter(watched, event);
    }

private:
    void GiveKeyboardBack() {
        const QWindow* focus = QGuiApplication::focusWindow();
        if (focus != nullptr && focus->isVisible())
            return;
        for (auto w = active_.rbegin(); w != active_.rend(); ++w)
            if (*w && (*w)->isVisible())
                return (*w)->requestActivate();
    }

    void Take(QObject* watched) {
        for (const QPointer<QObject>& seen : taken_)
            if (seen == watched)
                return;
        if (auto* overview = qobject_cast<OverviewWindow*>(watched)) {
            TakeErrors(*overview);
            overview->SetFileChooser([overview](const QString& suggested) {
                AskPictureForm(*overview, QStringLiteral("Сохранить как"), suggested, false);
                return QString();
            });
        } else if (auto* tree = qobject_cast<TreeWindow*>(watched)) {
            TakeErrors(*tree);
            tree->SetFileChooser([tree](const QString& suggested) {
                AskPictureForm(*tree, QStringLiteral("Сохранить как"), suggested, true);
                return QString();
            });
        } else if (auto* step = qobject_cast<StepWindow*>(watched)) {
            TakeErrors(*step);
            step->SetFileChooser([step](const QString& suggested) {
                // A worksheet is a PDF and nothing else: it goes at once.
                if (IsPdfFileName(suggested)) {
                    const QString name = QFileInfo(suggested).fileName();
                    if (step->SaveWorksheet(name))
                        Offer(name.toStdString());
                    QFile::remove(name);
                } else {
                    AskPictureForm(*step, QStringLiteral("Сохранить рисунок"), suggested, true);
                }
                return QString(); // saved already, or once the form is chosen
            });
        } else {
            return;
        }
        taken_.emplace_back(watched);
    }

    template <class Window> static void TakeErrors(Window& window) {
        window.SetErrorReport([&window](const QString& message) {
            OpenPlainError(&window, window.windowTitle(), message);
        });
    }

    std::vector<QPointer<QObject>> taken_;
    std::vector<QPointer<QWindow>> active_; // the windows that had the keyboard, the last last
};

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
        OpenPlainError(form, form->windowTitle(), message);
    });
    app->installEventFilter(new PageWindows(form));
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
    // After the companions' own handler, which has opened the window, and at each step of the
    // replay it shows, which it draws at the next frame.
    const auto publishStep = [form] {
        if (auto* step = form->findChild<StepWindow*>())
            PublishStepWindow(step->windowTitle().toUtf8().constData(), step->Shown().Step(),
                              step->Zoom());
    };
    QObject::connect(companions.ActionOf(Companions::Opener::Step), &QAction::triggered, form,
                     [form, publishStep, followed = QPointer<StepWindow>()]() mutable {
                         auto* step = form->findChild<StepWindow*>();
                         if (step != nullptr && step != followed) {
                             followed = step;
                             QObject::connect(&step->Shown(), &ReplayControl::stepShown, step,
                                              publishStep);
                         }
                         publishStep();
                     });
    QObject::connect(app, &QGuiApplication::focusWindowChanged, form, [](QWindow* window) {
        PublishActiveWindow(window != nullptr ? window->title().toUtf8().constData() : "");
    });
    form->show();
    return app->exec();
}

} // namespace knight
