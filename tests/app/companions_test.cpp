// The two windows beside the main one, "Обзор поиска" and "Шаг поиска": where they open on a
// range of screens, where the program puts them on a 1366x768 screen, the place they are left
// at kept for the next start, F2 and F3 from each of the program's windows, and the go-to
// dialog of the step window's replay over that window. Runs on Qt's offscreen platform with one
// 1366x768 screen.
#include "companionplace.h"
#include "companions.h"
#include "overviewwindow.h"
#include "replaycontrol.h"
#include "run/searchrun.h"
#include "settings.h"
#include "stepboard.h"
#include "stepwindow.h"
#include "support/formdriver.h"
#include "support/scopedsettings.h"
#include "support/workdir.h"
#include "tform1.h"
#include "treewindow.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <deque>
#include <memory>
#include <optional>

#include <sys/stat.h>

namespace {

// A 987x568 main window with a title bar, where the program puts it, and its start-square box.
const QRect MainAtTopLeft(18, 10, 991, 600);
// Both rectangles are screen coordinates: the box spans x 156 to 219 and y 45 to 78, inside the
// main window. A row that moves the main window has to translate the box by the same offset.
const QRect BoxAtTopLeft(156, 45, 64, 34);
// 794 is more than the 768 of the small screen, so rows there expect the height cut to what the
// screen has.
const QSize StepSize(524, 794);
const QSize OverviewSize(964, 494);
const QRect Small(0, 0, 1366, 768);
const QRect Large(0, 0, 1920, 1080);

} // namespace

class CompanionsTest : public QObject {
    Q_OBJECT

private:
    // The form stands on the folder and the settings, so they are declared before it: members are
    // destroyed in reverse order, which takes the form down first, as cleanup() does by hand.
    std::unique_ptr<knight::testing::ScopedWorkDir> dir_;
    std::unique_ptr<knight::testing::ScopedSettings> settings_;
    std::unique_ptr<TForm1> form_;
    Companions* companions_ = nullptr; // owned by the form

    QLineEdit* Edit1() {
        return knight::testing::Child<QLineEdit>(*form_, QStringLiteral("Edit1"));
    }
    // A new main window, as at the program's start, after a run.
    void StartProgram() {
        // The assignment builds the new form before it deletes an old one. A test that restarts
        // the program therefore calls form_.reset() first, so that the old windows have stored
        // their places before the new ones read them.
        form_ = std::make_unique<TForm1>();
        // Taken anew at every start, since the previous pointer dies with the previous form.
        companions_ = &Wire(*form_);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        // The finished run is not part of the form and outlives it. Only a start that finds none
        // types a square and searches; later starts, including those within one test, reuse the
        // run and announce it by hand.
        if (!knight::HasFinishedRun())
            knight::testing::TypeSquareAndEnter(Edit1(), QStringLiteral("a1"));
        else
            emit form_->resultsChanged(); // the openers follow the run already there
        QVERIFY(knight::HasFinishedRun());
        // With the timer stopped, nothing it drives can happen between the steps of a test.
        form_->Timer1->stop();
    }
    // The companion's key pressed in `window`, which must then show `opened` active.
    void Press(QWidget* window, Qt::Key key, QWidget* opened) {
        // The key goes to the focus widget, which exists only while one of the program's windows
        // is active, so activation is waited for first. Opening and activating the other window
        // take turns of the event loop, hence the retrying checks. A failed check returns from
        // Press() only, not from the test that called it.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(QApplication::focusWidget(), key);
        QTRY_VERIFY(opened->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), opened);
    }

private slots:
    // Runs before every test and every data row. The folder and the settings must be in place
    // before the form is built, so that it reads and writes there.
    void init() {
        dir_ = std::make_unique<knight::testing::ScopedWorkDir>();
        settings_ = std::make_unique<knight::testing::ScopedSettings>();
        StartProgram();
    }
    void cleanup() {
        // The form goes while its settings still stand, because windows left open store their
        // places when it ends.
        form_.reset();
        settings_.reset();
        dir_.reset();
    }

    // QtTest runs these slots in the order declared. A slot whose name ends in _data is not a
    // test: it fills the table for the slot named without the ending.
    void placeFollowsTheScreens_data();
    void placeFollowsTheScreens();
    void aRememberedPlaceIsUsableOrNone_data();
    void aRememberedPlaceIsUsableOrNone();
    void aTinyPlaceLeftOpensAWindowThatShows();
    void settingsThatAreNoFileAreLeftAlone();
    void bothOpenOnTheScreenClearOfTheStartSquareBox();
    void f2AndF3WorkFromEveryWindow();
    void f1ShowsEachWindowsKeys_data();
    void f1ShowsEachWindowsKeys();
    void thePlaceLeftIsTakenAtTheNextStart();
    void goToStaysInTheStepWindow_data();
    void goToStaysInTheStepWindow();
};

// Feeds CompanionPlace() plain rectangles, so no window or real screen is involved. Each type here
// must be the one QFETCH names in the test, or the fetch fails.
void CompanionsTest::placeFollowsTheScreens_data() {
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QRect>("keep");
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QRect>("remembered"); // a null one: nothing remembered
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<QList<QRect>>("others"); // the other companion already on screen

    const QList<QRect> none;
    // The sums below use the main window's far edges: 18 + 991 = 1009 on the right and 10 + 600 =
    // 610 at the bottom. A step window pushed to the right end of 1366 starts at 1366 - 524 = 842;
    // an overview in the lower right corner starts at 1366 - 964 = 402 and 768 - 494 = 274.
    const QList<QRect> one{Small};
    // 357 px are left beside the main window: it overlaps the main window's right end.
    QTest::newRow("1366x768, step window over the main window's right end")
        << one << MainAtTopLeft << BoxAtTopLeft << StepSize << QRect() << QRect(842, 0, 524, 768)
        << none;
    // Over the main window's lower right, which covers the least of it.
    QTest::newRow("1366x768, overview at the screen's lower right")
        << one << MainAtTopLeft << BoxAtTopLeft << OverviewSize << QRect()
        << QRect(402, 274, 964, 494) << none;
    // Only the height follows the smaller area, 728 in place of 768; the left edge stays at 842.
    QTest::newRow("1366x768 less a task bar")
        << QList<QRect>{QRect(0, 0, 1366, 728)} << MainAtTopLeft << BoxAtTopLeft << StepSize
        << QRect() << QRect(842, 0, 524, 728) << none;
    // 1920 - 1009 = 911 px are free, more than the 524 wanted, so the window keeps its full size
    // and lines up with the main window's top at 10.
    QTest::newRow("1920x1080, step window beside")
        << QList<QRect>{Large} << MainAtTopLeft << BoxAtTopLeft << StepSize << QRect()
        << QRect(1009, 10, 524, 794) << none;
    // 911 px are left: within a tenth of its width, so it takes them.
    QTest::newRow("1920x1080, overview beside, a little narrower")
        << QList<QRect>{Large} << MainAtTopLeft << BoxAtTopLeft << OverviewSize << QRect()
        << QRect(1009, 10, 911, 494) << none;
    // On the right 1080 - 1009 = 71 px are left and on the left 18, too few for 524. Below there
    // are 1920 - 610 = 1310, enough for 794, and the window lines up with the main window's left
    // edge.
    QTest::newRow("a portrait screen: below")
        << QList<QRect>{QRect(0, 0, 1080, 1920)} << MainAtTopLeft << BoxAtTopLeft << StepSize
        << QRect() << QRect(18, 610, 524, 794) << none;
    // The main window now runs from 929 to the screen's right edge, so the step window ends where
    // it begins: 929 - 524 = 405.
    QTest::newRow("room on the left only")
        << QList<QRect>{Large} << MainAtTopLeft.translated(911, 0)
        << BoxAtTopLeft.translated(911, 0) << StepSize << QRect() << QRect(405, 10, 524, 794)
        << none;
    // The main window's top is at 480, and 480 + 794 = 1274 would pass the bottom at 1080. The top
    // moves up to 1080 - 794 = 286.
    QTest::newRow("beside a low main window, moved up to stay on the screen")
        << QList<QRect>{Large} << MainAtTopLeft.translated(0, 470)
        << BoxAtTopLeft.translated(0, 470) << StepSize << QRect() << QRect(1009, 286, 524, 794)
        << none;
    // A place that touches no screen counts as nothing remembered, so the result is that of the
    // first row.
    QTest::newRow("remembered on a screen that no longer exists")
        << one << MainAtTopLeft << BoxAtTopLeft << StepSize << QRect(2000, 100, 524, 794)
        << QRect(842, 0, 524, 768) << none;
    // The place runs from -262 to 262. It is shifted just far enough to fit, to x = 0, and keeps
    // its height on the screen and its size.
    QTest::newRow("remembered half off the screen's left edge")
        << one << MainAtTopLeft << BoxAtTopLeft << StepSize << QRect(-262, 100, 524, 600)
        << QRect(0, 100, 524, 600) << none;
    // 900 + 524 = 1424 passes the right edge, which moves x back to 842; a height of 900 cannot
    // fit at all, so it becomes 768 from the top.
    QTest::newRow("remembered larger than the screen, past its bottom")
        << one << MainAtTopLeft << BoxAtTopLeft << StepSize << QRect(900, 400, 524, 900)
        << QRect(842, 0, 524, 768) << none;

    // The step window holds the right side. Below, 1080 - 610 = 470 px are left for a height of
    // 494, within a tenth, so they are taken. The overview ends at 18 + 964 = 982, short of the
    // step window at 1009.
    QTest::newRow("1920x1080, overview after the step window: below, leaving it uncovered")
        << QList<QRect>{Large} << MainAtTopLeft << BoxAtTopLeft << OverviewSize << QRect()
        << QRect(18, 610, 964, 470) << QList<QRect>{QRect(1009, 10, 524, 794)};
    // No free side is left: the 470 px below are far less than nine tenths of 794. Covering the
    // overview is then accepted, and the place is the same as without it.
    QTest::newRow("1920x1080, step window after the overview: beside all the same")
        << QList<QRect>{Large} << MainAtTopLeft << BoxAtTopLeft << StepSize << QRect()
        << QRect(1009, 10, 524, 794) << QList<QRect>{QRect(1009, 10, 911, 494)};

    // The large screen stands to the right of the small one and covers x from 1366 to 3285.
    const QList<QRect> two{Small, Large.translated(1366, 0)};
    QTest::newRow("two screens, on the main window's: the small one")
        << two << MainAtTopLeft << BoxAtTopLeft << StepSize << QRect() << QRect(842, 0, 524, 768)
        << none;
    // The main window's right edge is at 1366 + 1009 = 2375, with 911 px left on its screen.
    QTest::newRow("two screens, on the main window's: the large one")
        << two << MainAtTopLeft.translated(1366, 0) << BoxAtTopLeft.translated(1366, 0) << StepSize
        << QRect() << QRect(2375, 10, 524, 794) << none;
    // The place lies wholly within the second screen, so it is returned unchanged although the
    // main window is on the first.
    QTest::newRow("two screens, remembered on the other one")
        << two << MainAtTopLeft << BoxAtTopLeft << StepSize << QRect(2500, 200, 524, 794)
        << QRect(2500, 200, 524, 794) << none;
    // Of the 524 px of width, 166 lie on the small screen and 358 on the large one. The window
    // goes to the one holding more of it, moved right to that screen's edge.
    QTest::newRow("two screens, remembered across their border")
        << two << MainAtTopLeft << BoxAtTopLeft << StepSize << QRect(1200, 0, 524, 700)
        << QRect(1366, 0, 524, 700) << none;
}

void CompanionsTest::placeFollowsTheScreens() {
    QFETCH(QList<QRect>, screens);
    QFETCH(QRect, main);
    QFETCH(QRect, keep);
    QFETCH(QSize, wanted);
    QFETCH(QRect, remembered);
    QFETCH(QRect, expected);
    QFETCH(QList<QRect>, others);
    CompanionLayout layout{main, keep, screens, wanted, std::nullopt, others};
    // The table cannot leave a cell out, so a null rectangle stands for nothing remembered and the
    // optional stays empty.
    if (!remembered.isNull())
        layout.remembered = remembered;

    const QRect place = CompanionPlace(layout);
    QCOMPARE(place, expected);
    // The place must fit in one screen; lying across two does not count. Keeping clear of the
    // start-square box is asked only of rows with nothing remembered, where the rule alone chooses
    // the place.
    QVERIFY(std::any_of(screens.begin(), screens.end(),
                        [&place](const QRect& s) { return s.contains(place); }));
    if (remembered.isNull())
        QVERIFY(!place.intersects(keep));
}

void CompanionsTest::bothOpenOnTheScreenClearOfTheStartSquareBox() {
    const QRect screen = form_->screen()->availableGeometry();
    // The test depends on this screen size: on a larger one both windows could find room beside
    // the main window and the tight case would go untested.
    QCOMPARE(screen.size(), QSize(1366, 768));
    StepWindow* step = companions_->OpenStep();
    OverviewWindow* overview = companions_->OpenOverview();
    // The casts give the list one element type, which the loop needs. The frame is read only after
    // the window is exposed, because it includes a title bar and borders that are not known
    // earlier.
    for (QWidget* window : {static_cast<QWidget*>(step), static_cast<QWidget*>(overview)}) {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect frame = window->frameGeometry();
        QVERIFY2(screen.contains(frame), qPrintable(window->objectName()));
        QVERIFY2(!frame.intersects(form_->StartSquareBoxOnScreen()),
                 qPrintable(window->objectName()));
    }
}

void CompanionsTest::f2AndF3WorkFromEveryWindow() {
    StepWindow* step = companions_->OpenStep();
    OverviewWindow* overview = companions_->OpenOverview();
    Press(step, Qt::Key_F2, overview);
    Press(overview, Qt::Key_F3, step);
    // The keyboard must land on the board itself, not just in the window, so that the next key
    // reaches it.
    QCOMPARE(QApplication::focusWidget(), step->Board());
    // The same pointer is used after close(), so closing may only hide a companion. F2 and F3 then
    // have to bring the hidden window back, not merely activate one already on screen.
    overview->close();
    Press(step, Qt::Key_F2, overview);
    step->close();
    Press(overview, Qt::Key_F3, step);
    Press(form_.get(), Qt::Key_F2, overview);
    Press(form_.get(), Qt::Key_F3, step);
}

void CompanionsTest::f1ShowsEachWindowsKeys_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("aKey"); // a line of that window's keys, and of no other's
    QTest::newRow("main") << "main"
                          << "Клавиши окна «Главное окно»"
                          << "PageUp, PageDown — на 1000 шагов назад, вперёд";
    QTest::newRow("overview") << "overview"
                              << "Клавиши окна «Обзор поиска»"
                              << "Колесо мыши — крупнее или мельче вокруг указателя";
    QTest::newRow("step") << "step"
                          << "Клавиши окна «Шаг поиска»"
                          << "1–8 — в «Угадай шаг»: ответ — номер прыжка";
    QTest::newRow("tree") << "tree"
                          << "Клавиши окна «Дерево поиска»"
                          << "Home — снова всё дерево";
}

// The three text checks complement each other: the heading names the window, aKey proves that its
// own list is shown, and the F1 line is common to all of them. contains() compares whole lines, so
// a changed dash or space fails.
void CompanionsTest::f1ShowsEachWindowsKeys() {
    QFETCH(QString, window);
    QFETCH(QString, firstLine);
    QFETCH(QString, aKey);
    QWidget* shown = form_.get();
    if (window == QLatin1String("overview"))
        shown = companions_->OpenOverview();
    else if (window == QLatin1String("step"))
        shown = companions_->OpenStep();
    else if (window == QLatin1String("tree"))
        shown = companions_->OpenTree();
    shown->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), shown);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QDialog* help = nullptr;
    // The dialog is looked for among the window's own children, so each window must be the parent
    // of its help. The search is repeated until the dialog exists and is visible.
    QTRY_VERIFY((help = shown->findChild<QDialog*>(QStringLiteral("KeysHelp"))) != nullptr &&
                help->isVisible());
    auto* text = help->findChild<QPlainTextEdit*>(QStringLiteral("KeysHelpText"));
    QVERIFY(text != nullptr);
    const QStringList lines = text->toPlainText().split(QLatin1Char('\n'));
    // value(0) gives an empty string for an empty list, so a missing text fails the comparison
    // instead of stopping the program.
    QCOMPARE(lines.value(0), firstLine);
    QVERIFY2(lines.contains(aKey), qPrintable(text->toPlainText()));
    QVERIFY(lines.contains(QStringLiteral("F1 — эта справка")));
    // Read-only, and where the focus is: what a screen reader reads first.
    QVERIFY(text->isReadOnly());
    QTRY_COMPARE(QApplication::focusWidget(), text);
    help->close();
}

// Covers both moments at which a place is kept: the step window is closed by hand, while the
// overview is still open when the form is destroyed.
void CompanionsTest::thePlaceLeftIsTakenAtTheNextStart() {
    StepWindow* step = companions_->OpenStep();
    OverviewWindow* overview = companions_->OpenOverview();
    QVERIFY(QTest::qWaitForWindowExposed(step));
    // The new place lies well inside the screen, reaching about 800 by 680, so fitting it to the
    // screen at the next start has no reason to change it.
    step->move(300, 120);
    step->resize(500, 560);
    QTRY_COMPARE(step->frameGeometry().topLeft(), QPoint(300, 120));
    // The frame is read back, not computed from 500x560, since resize() sets the size without the
    // frame.
    const QRect stepLeft = step->frameGeometry();
    step->close();
    const QRect overviewLeft = overview->frameGeometry(); // open when the program ends

    form_.reset();
    StartProgram();
    step = companions_->OpenStep();
    overview = companions_->OpenOverview();
    QVERIFY(QTest::qWaitForWindowExposed(step));
    QTRY_COMPARE(step->frameGeometry(), stepLeft);
    QTRY_COMPARE(overview->frameGeometry(), overviewLeft);

    // Left where no screen is now, it opens by the rule again.
    step->close();
    form_.reset();
    // Written between the end of the old form and the start of the new one: the old windows can no
    // longer store over it, and the new ones have not read it yet.
    QSettings().setValue(QStringLiteral("Places/StepWindow"), QRect(5000, 5000, 500, 560));
    StartProgram();
    step = companions_->OpenStep();
    QVERIFY(QTest::qWaitForWindowExposed(step));
    QVERIFY(form_->screen()->availableGeometry().contains(step->frameGeometry()));
    QVERIFY(!step->frameGeometry().intersects(form_->StartSquareBoxOnScreen()));
}

// A refused answer brings the dialog up again, so each answer in a row needs a dialog of its own.
// A cancelled row ends at 5, the step the test starts from.
void CompanionsTest::goToStaysInTheStepWindow_data() {
    QTest::addColumn<bool>("lesson");
    QTest::addColumn<QStringList>("answers"); // typed into each dialog in turn; empty: cancel
    QTest::addColumn<int>("shown");           // the step shown in the end
    QTest::newRow("main run, a step") << false << QStringList{"57"} << 57;
    QTest::newRow("main run, refused, then a step") << false << QStringList{"0", "58"} << 58;
    QTest::newRow("main run, cancelled") << false << QStringList{""} << 5;
    QTest::newRow("lesson, a step") << true << QStringList{"57"} << 57;
    QTest::newRow("lesson, refused, then cancelled") << true << QStringList{"abc", ""} << 5;
}

void CompanionsTest::goToStaysInTheStepWindow() {
    QFETCH(bool, lesson);
    QFETCH(QStringList, answers);
    QFETCH(int, shown);
    StepWindow* step = companions_->OpenStep();
    if (lesson)
        step->ShowLesson({3, 4}, {1, 1});
    // Asked for after ShowLesson(), so that it is the replay the window shows by then, whether the
    // main run's or the lesson's.
    ReplayControl& replay = step->Shown();
    replay.JumpTo(5);
    step->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), step);
    step->Board()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), step->Board());

    // Every widget that takes the keyboard on the way, the dialog's own aside.
    QWidgetList focused;
    // Records focus changes as they happen, because a short visit to the main window would be gone
    // by the final checks. A null widget means that nothing has the focus and is skipped.
    const auto watch =
        connect(qApp, &QApplication::focusChanged, this, [&focused](auto, QWidget* now) {
            if (now != nullptr && qobject_cast<QInputDialog*>(now->window()) == nullptr)
                focused << now;
        });
    // The real dialog, answered as it comes up.
    std::deque<QString> script(answers.begin(), answers.end());
    QWidgetList parents;
    QPointer<QInputDialog> answered;
    QTimer poll;
    poll.setInterval(5);
    // Each tick answers at most one dialog. It does nothing while none is up, while the one
    // already answered is still closing, or when the script is used up.
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog == answered || script.empty())
            return;
        // Noted before the dialog is closed, so that a later tick cannot answer it twice. The
        // QPointer turns null once the dialog is deleted, so a new one at the same address is not
        // taken for it.
        answered = dialog;
        parents << dialog->parentWidget();
        const QString answer = script.front();
        script.pop_front();
        if (answer.isEmpty()) {
            dialog->reject();
        } else {
            dialog->setTextValue(answer);
            dialog->accept();
        }
    });
    // Running before the key is pressed, so the first dialog already finds it ticking.
    poll.start();
    QTest::keyClick(step->Board(), Qt::Key_G, Qt::ControlModifier);
    // The dialog does not wait for its answer: the key has returned, the answers come later.
    QTRY_VERIFY(script.empty());
    // An answer that was refused when it should have been taken would leave another dialog up, and
    // this wait would fail.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    poll.stop();

    // One entry for each answer, all of them the step window: this checks both the number of
    // dialogs and the window each one belongs to.
    QCOMPARE(parents, QWidgetList(answers.size(), step));
    QCOMPARE(replay.Step(), shown);
    QTRY_COMPARE(QApplication::focusWidget(), step->Board());
    QCOMPARE(QApplication::activeWindow(), step);
    disconnect(watch);
    // Not one widget outside the step window may have had the keyboard on the way, even if the
    // focus came back in the end.
    for (const QWidget* w : std::as_const(focused))
        QVERIFY2(w->window() == step, qPrintable(w->objectName()));
}

// The column is a QVariant because a settings file can hold a value of any type, or none, under
// the key.
void CompanionsTest::aRememberedPlaceIsUsableOrNone_data() {
    QTest::addColumn<QVariant>("remembered");
    QTest::addColumn<std::optional<QRect>>("place");
    // Must equal the size passed to RememberedPlace() in the test, since the rows expect sides
    // raised to it.
    const QSize least(400, 300);
    QTest::newRow("a place") << QVariant(QRect(10, 20, 500, 560))
                             << std::optional(QRect(10, 20, 500, 560));
    // A window of 1x1 pixels was made and never seen, for the whole session.
    QTest::newRow("1x1 pixels") << QVariant(QRect(10, 20, 1, 1))
                                << std::optional(QRect(QPoint(10, 20), least));
    // Each side is raised by itself: the width of 50 becomes 400, while the height of 560 stays.
    QTest::newRow("narrow") << QVariant(QRect(10, 20, 50, 560))
                            << std::optional(QRect(10, 20, 400, 560));
    // A width of 0 is no place at all, unlike a width of 1, which is raised to the least size.
    QTest::newRow("empty") << QVariant(QRect(10, 20, 0, 560)) << std::optional<QRect>();
    QTest::newRow("text") << QVariant(QStringLiteral("abc")) << std::optional<QRect>();
    QTest::newRow("a number") << QVariant(7) << std::optional<QRect>();
    QTest::newRow("not set") << QVariant() << std::optional<QRect>();
    // The number still fits an int, so this is a valid rectangle that has to be turned down for
    // its size, not for its type.
    QTest::newRow("far beyond any screen")
        << QVariant(QRect(2'000'000'000, 0, 500, 560)) << std::optional<QRect>();
    QTest::newRow("wider than any screen")
        << QVariant(QRect(0, 0, 2'000'000'000, 560)) << std::optional<QRect>();
}

void CompanionsTest::aRememberedPlaceIsUsableOrNone() {
    QFETCH(QVariant, remembered);
    QFETCH(std::optional<QRect>, place);
    QCOMPARE(RememberedPlace(remembered, QSize(400, 300)), place);
}

// Takes the 1x1 case through the whole program, from the stored value to a window on screen.
void CompanionsTest::aTinyPlaceLeftOpensAWindowThatShows() {
    form_.reset();
    QSettings().setValue(QStringLiteral("Places/StepWindow"), QRect(40, 40, 1, 1));
    StartProgram();
    StepWindow* step = companions_->OpenStep();
    QVERIFY(QTest::qWaitForWindowExposed(step));
    QVERIFY(step->isVisible());
    // The bounds are looser than the least size in the table above: the point is a window that can
    // be seen, not its exact size.
    QVERIFY2(step->width() >= 200 && step->height() >= 150,
             qPrintable(QStringLiteral("%1x%2").arg(step->width()).arg(step->height())));
}

void CompanionsTest::settingsThatAreNoFileAreLeftAlone() {
    // The settings where Qt looks for them on Linux: under XDG_CONFIG_HOME, set for this test.
    const QTemporaryDir config;
    // Saved before the change; the guard puts it back on every way out, including a failed check,
    // so later tests do not look in this folder. It runs before the temporary folder is deleted.
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const auto restore = qScopeGuard([&previous] { qputenv("XDG_CONFIG_HOME", previous); });
    QVERIFY(QDir(config.path()).mkpath(QStringLiteral("knight5")));
    const QString file = config.path() + QStringLiteral("/knight5/knight5.conf");
    // A file that does not exist yet is no obstacle: it can still be created.
    QVERIFY(SettingsCanBeOpened());
    // Qt's settings would wait in open() for a writer to the pipe, for good.
    QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    QVERIFY(!SettingsCanBeOpened());
    // The read has to come back at once with an invalid value, without touching the pipe.
    QCOMPARE(ReadSetting(QStringLiteral("StepWindow/Zoom")), QVariant());
    // The write is dropped. The next check shows that the pipe is still there and was not replaced
    // by a regular file.
    WriteSetting(QStringLiteral("StepWindow/Zoom"), 150);
    QVERIFY(QFileInfo(file).exists() && !QFileInfo(file).isFile());
    // With the pipe gone, only the directory made next can be the reason for the last refusal.
    QVERIFY(QFile::remove(file));
    // A directory there stops them as well; the organisation's own file is read too.
    QVERIFY(QDir(config.path()).mkpath(QStringLiteral("knight5.conf")));
    QVERIFY(!SettingsCanBeOpened());
}

// Makes the main() that creates the QApplication and runs the slots. The .moc file is included
// below because the class with Q_OBJECT is defined in this source file, not in a header.
QTEST_MAIN(CompanionsTest)
#include "companions_test.moc"
