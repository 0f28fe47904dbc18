// The search step window beside the main window, after a real run from a1: the step it shows
// and its words, its controls and keys moving the replay, a tour sent from the upper grid to
// the replay, the pace of its repaints, and its saved pictures. Runs on Qt's offscreen platform.
#include "companions.h"
#include "engine/runstate.h"
#include "gridkeys.h"
#include "run/browse.h"
#include "run/searchrun.h"
#include "stepboard.h"
#include "stepwindow.h"
#include "support/formdriver.h"
#include "support/workdir.h"
#include "tform1.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

using knight::State;

namespace {

// A step named before the run exists: a step number, or counted from the last step, or the
// step of a tour.
struct Place {
    // What n means depends on the anchor: Step takes it as the step itself, Last adds it to the
    // step count, so 0 is the last step and -1 the one before it, and Tour uses it as a tour
    // number counted from 1.
    enum Anchor { Step, Last, Tour } anchor;
    int n;

    // Reads the run's figures at the moment of the call, so it is valid after initTestCase has
    // made the run and before aResetEmptiesIt takes it away.
    std::int32_t Resolve() const {
        return anchor == Step ? n : anchor == Last ? State.StepCount + n : State.SolutionSteps[n];
    }
};

// Writes n with the digit grouping of the Russian locale, as the window's words and the picture's
// title do. Edit3 is compared with plain digits instead, so don't use this for it.
QString Number(qint64 n) {
    return QLocale(QLocale::Russian, QLocale::Russia).toString(n);
}

} // namespace

// QTest::addColumn and QFETCH need Place as a meta type. The macro specialises a Qt template, so
// it stands at global scope, after the anonymous namespace.
Q_DECLARE_METATYPE(Place)

class StepWindowTest : public QObject {
    Q_OBJECT

private:
    // Declared before the form, so that even without cleanupTestCase the form is destroyed first,
    // while its working folder still exists.
    std::unique_ptr<knight::testing::ScopedWorkDir> dir_;
    std::unique_ptr<TForm1> form_;
    Companions* companions_ = nullptr; // owned by the form
    // Found among the form's children by OpenWithF3 and shared by all the tests; it dies with the
    // form, so it is never deleted here.
    StepWindow* window_ = nullptr;
    // Collects the messages of both the form and the step window. Nothing empties it, so one
    // unexpected message fails the cleanup of its own test and of each one after it.
    QStringList errors_;

    // Never returns null: Child ends the program when the name is missing, so callers use the
    // result unchecked.
    template <class T> T* W(const QString& name) { return knight::testing::Child<T>(*form_, name); }
    QString Edit3() { return W<QLineEdit>(QStringLiteral("Edit3"))->text(); }
    QPushButton* Button(const char* name) { return W<QPushButton>(QLatin1String(name)); }

    // Opens the window with its key, as a user would.
    void OpenWithF3() {
        // A failed QVERIFY returns from this helper alone, not from its caller. That is enough
        // here because the call is the last statement of initTestCase, and QtTest runs no test
        // after a failed initTestCase.
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        QTest::keyClick(W<QLineEdit>(QStringLiteral("Edit1")), Qt::Key_F3);
        window_ = form_->findChild<StepWindow*>();
        QVERIFY(window_ != nullptr);
        QTRY_VERIFY(window_->isVisible());
        window_->SetErrorReport([this](const QString& m) { errors_ << m; });
    }

private slots:
    void initTestCase() {
        // Made before the form and the run, so that whatever they write to the current directory
        // lands in the temporary one.
        dir_ = std::make_unique<knight::testing::ScopedWorkDir>();
        form_ = std::make_unique<TForm1>();
        companions_ = &Wire(*form_);
        form_->SetErrorReport([this](const QString& m) { errors_ << m; });
        form_->show();
        knight::testing::TypeSquareAndEnter(W<QLineEdit>(QStringLiteral("Edit1")),
                                            QStringLiteral("a1"));
        // Compared without waiting: the whole search has to be over by the time the Enter key has
        // been handled. The steps and words expected in the tests below belong to this run.
        QCOMPARE(State.SolutionCount, 304);
        form_->Timer1->stop(); // the browser's stepping would move the tour under the tests
        OpenWithF3();
    }
    void cleanupTestCase() {
        // The form goes while its folder is still the current directory; dropping dir_ then
        // returns to the previous directory and deletes the folder.
        form_.reset();
        dir_.reset();
    }
    // QtTest calls this after each test function and each data row, so a message is pinned to the
    // row that caused it.
    void cleanup() { QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n')))); }

    // QtTest runs the slots in the order they are declared, on one shared run and window. Each
    // test sets the replay step it starts from, but the reset has to stay last.
    void showsTheReplaysStepInWords_data();
    void showsTheReplaysStepInWords();
    void aClickOnAControlMovesTheReplay_data();
    void aClickOnAControlMovesTheReplay();
    void thePauseButtonAndTheSpeedFollowTheReplay();
    void theReplaysKeysActOnTheBoard();
    void tabReachesEveryControl();
    void aTourSentFromTheUpperGridLandsOnItsStep();
    void repaintsAtMostOncePerFrame();
    void savesThePictureAsPngAndSvg();
    void aFailedSaveLeavesTheOldFile();
    void aResetEmptiesIt();
};

void StepWindowTest::showsTheReplaysStepInWords_data() {
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("words"); // %1 the step, %2 the run's steps
    QTest::newRow("step 1") << Place{Place::Step, 1}
                            << "Шаг поиска %1 из %2: конь ставится на a1, это его 1-й ход.\n"
                               "Следующий шаг поиска — прыжок 1 с a1 на b3.";
    // Rows 21 to 26 follow one stretch of the search: step 21 enters b4 as move 21, step 22 goes
    // back to move 20 and step 23 to move 19. Two more retreats reach move 17, so the jump of step
    // 26 is again an 18th move.
    QTest::newRow("entry into a dead end")
        << Place{Place::Step, 21}
        << "Шаг поиска %1 из %2: конь прыгает с a2 на b4 (прыжок 1), это его 21-й ход.\n"
           "Все 8 прыжков с b4 ведут за доску или на занятые поля: следующий шаг поиска — назад.";
    QTest::newRow("retreat after all jumps fail")
        << Place{Place::Step, 22}
        << "Шаг поиска %1 из %2: назад с b4 — все 8 прыжков с b4 ведут за доску или на занятые "
           "поля.\nКонь возвращается на a2, к своему 20-му ходу.";
    QTest::newRow("retreat after one jump was tried")
        << Place{Place::Step, 23}
        << "Шаг поиска %1 из %2: назад с a2 — прыжок 1 с a2 испробован, остальные ведут за доску "
           "или на занятые поля.\nКонь возвращается на c1, к своему 19-му ходу.";
    QTest::newRow("entry after retreats")
        << Place{Place::Step, 26}
        << "Шаг поиска %1 из %2: конь прыгает с d4 на b5 (прыжок 7), это его 18-й ход.\n"
           "Следующий шаг поиска — прыжок 5 с b5 на a3.";
    QTest::newRow("a tour") << Place{Place::Tour, 1}
                            << "Шаг поиска %1 из %2: конь прыгает с c4 на a5 (прыжок 7), это его "
                               "25-й ход.\nНайдено решение 1.";
    // The two rows counted from the end undo the start of the path: first c2 is left for a1, then
    // a1 itself, after which no square is left to return to.
    QTest::newRow("retreat after several jumps were tried")
        << Place{Place::Last, -1}
        << "Шаг поиска %1 из %2: назад с c2 — прыжки 1, 2, 3, 7 и 8 с c2 испробованы, остальные "
           "ведут за доску или на занятые поля.\nКонь возвращается на a1, к своему 1-му ходу.";
    QTest::newRow("the last step")
        << Place{Place::Last, 0}
        << "Шаг поиска %1 из %2: назад с a1 — прыжки 1 и 2 с a1 испробованы, остальные ведут за "
           "доску или на занятые поля.\nПоиск окончен: все пути коня с a1 пройдены.";
}

void StepWindowTest::showsTheReplaysStepInWords() {
    QFETCH(Place, place);
    QFETCH(QString, words);
    const std::int32_t step = place.Resolve();
    // Both numbers go in with one arg call, which replaces %1 and %2 together and never searches
    // the inserted text for markers.
    const QString expected = words.arg(Number(step), Number(State.StepCount));

    form_->JumpReplayTo(step);
    // The window follows the replay with a delay, so its step is waited for. Once it matches, the
    // words must match at once: step and words change together.
    QTRY_COMPARE(window_->ShownStep(), step);
    QCOMPARE(window_->Words(), expected);
    // Told to screen readers a few times a second at most.
    QTRY_COMPARE(window_->accessibleDescription(), QString(expected).replace('\n', ' '));
    QCOMPARE(window_->Board()->accessibleDescription(), window_->accessibleDescription());
    // The board draws that very step: its path, and the square the words are about.
    const StepPicture& picture = window_->Board()->Picture();
    // Must pass before picture.step is dereferenced in the next check.
    QVERIFY(picture.step.has_value());
    QCOMPARE(picture.step->step, step);
    QCOMPARE(picture.length, State.StepHistory.PathLength(step));
    // Moves count from 1, as in the step history, while the picture's path array counts from 0:
    // move 1 is path[0].
    for (int m = 1; m <= picture.length; ++m)
        QVERIFY(picture.path[m - 1] == State.StepHistory.At(step, m));
}

void StepWindowTest::aClickOnAControlMovesTheReplay_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<Place>("from");
    QTest::addColumn<Place>("to");
    QTest::newRow("step forward") << "StepForward" << Place{Place::Step, 57} << Place{Place::Step, 58};
    QTest::newRow("step back") << "StepBack" << Place{Place::Step, 57} << Place{Place::Step, 56};
    // Going back from the first step wraps round to the last one.
    QTest::newRow("step back from step 1") << "StepBack" << Place{Place::Step, 1}
                                           << Place{Place::Last, 0};
    QTest::newRow("next tour") << "StepNextTour" << Place{Place::Step, 1} << Place{Place::Tour, 1};
    // Starting exactly on a tour's step, the control must leave it for the tour before, not stay
    // on tour 3.
    QTest::newRow("previous tour") << "StepPreviousTour" << Place{Place::Tour, 3}
                                   << Place{Place::Tour, 2};
}

void StepWindowTest::aClickOnAControlMovesTheReplay() {
    QFETCH(QString, button);
    QFETCH(Place, from);
    QFETCH(Place, to);
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    window_->Board()->setFocus();
    form_->JumpReplayTo(from.Resolve());
    // Switched on after the jump, so that the click really meets a running replay and the check
    // that it is paused afterwards means something.
    form_->SetTimerEnabled(TForm1::Timer::Timer2, true); // the replay runs when the click comes
    // The temporary byte array lives until the end of the whole statement, so the pointer stays
    // valid throughout the lookup.
    QTest::mouseClick(Button(button.toLatin1().constData()), Qt::LeftButton);
    const std::int32_t expected = to.Resolve();
    // The replay itself moves within the click, so its step and Edit3 are compared directly; the
    // window's step, further down, is waited for.
    QCOMPARE(State.ReplayStep, expected);
    QCOMPARE(Edit3(), QStringLiteral("Ход %1").arg(expected));
    QVERIFY(!form_->Timer2->isActive()); // every move pauses the replay, as the grid's keys do
    QTRY_COMPARE(window_->ShownStep(), expected);
    QVERIFY(window_->Board()->hasFocus()); // a click leaves the keys with the board
}

void StepWindowTest::thePauseButtonAndTheSpeedFollowTheReplay() {
    QPushButton* toggle = Button("StepToggle");
    auto* speed = W<QLabel>(QStringLiteral("StepSpeed"));
    form_->SetTimerEnabled(TForm1::Timer::Timer2, false);
    // The caption names what a click would do, not the present state: a paused replay offers to
    // continue.
    QCOMPARE(toggle->text(), QStringLiteral("Продолжить"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    QVERIFY(form_->Timer2->isActive());
    QCOMPARE(toggle->text(), QStringLiteral("Пауза"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    QVERIFY(!form_->Timer2->isActive());
    QCOMPARE(toggle->text(), QStringLiteral("Продолжить"));

    // The scroll bar's value is the milliseconds per step, shown as they are. The label has to
    // follow both the bar and the timer, whose pause adds the last word.
    W<QScrollBar>(QStringLiteral("ScrollBar2"))->setValue(250);
    QCOMPARE(speed->text(), QStringLiteral("Повтор: шаг поиска за 250 мс, пауза"));
    form_->SetTimerEnabled(TForm1::Timer::Timer2, true);
    QCOMPARE(speed->text(), QStringLiteral("Повтор: шаг поиска за 250 мс"));
    form_->SetTimerEnabled(TForm1::Timer::Timer2, false);
    // Back to a slow pace, so that a replay started by a later test does not race ahead.
    W<QScrollBar>(QStringLiteral("ScrollBar2"))->setValue(1000);
}

void StepWindowTest::theReplaysKeysActOnTheBoard() {
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    window_->Board()->setFocus();
    form_->JumpReplayTo(100);
    QTest::keyClick(window_->Board(), Qt::Key_Right);
    QCOMPARE(State.ReplayStep, 101);
    // Page Down moves by 1000 steps: 101 + 1000 = 1101. Down then goes to the step of tour 1.
    QTest::keyClick(window_->Board(), Qt::Key_PageDown);
    QCOMPARE(State.ReplayStep, 1101);
    QTest::keyClick(window_->Board(), Qt::Key_Down);
    QCOMPARE(State.ReplayStep, State.SolutionSteps[1]);
    QTest::keyClick(window_->Board(), Qt::Key_Space);
    QVERIFY(form_->Timer2->isActive());
    QTest::keyClick(window_->Board(), Qt::Key_Space);
    QVERIFY(!form_->Timer2->isActive());
    QTRY_COMPARE(window_->ShownStep(), State.SolutionSteps[1]);
}

void StepWindowTest::tabReachesEveryControl() {
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    window_->Board()->setFocus();
    QStringList reached;
    for (int i = 0; i < 6; ++i) {
        // Each key goes to whichever widget has the focus now, so the loop walks the real tab
        // chain. The six controls come first, and a seventh Tab must close the ring at the board.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus != nullptr);
        QVERIFY2(!focus->accessibleName().isEmpty(), qPrintable(focus->objectName()));
        reached << focus->objectName();
    }
    QCOMPARE(reached, QStringList({"StepPreviousTour", "StepBack", "StepToggle", "StepForward",
                                   "StepNextTour", "StepSave"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window_->Board());
}

void StepWindowTest::aTourSentFromTheUpperGridLandsOnItsStep() {
    // Hidden first, so that the later check can tell whether sending a tour brings the window up.
    window_->hide();
    GridKeys* keys = &companions_->Keys();
    auto* send = keys->findChild<QAction*>(QStringLiteral("BrowserShowInReplay"));
    QVERIFY(send != nullptr);
    QVERIFY(keys->BrowserMenu()->actions().contains(send));

    // With no tour on show there is nothing to send.
    State.ShownSolution = 0;
    // popup returns at once, where exec would block the test until the menu closed. The action's
    // state is read with the menu open, after State was changed behind the form's back.
    keys->BrowserMenu()->popup(form_->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(keys->BrowserMenu()->isVisible());
    QVERIFY(!send->isEnabled());
    keys->BrowserMenu()->hide();

    QVERIFY(knight::GoToSolution(12));
    // GoToSolution changes the state and ShowSolution draws it; StringGrid1 must hold tour 12
    // before it is compared with the replay's grid.
    form_->ShowSolution();
    keys->BrowserMenu()->popup(form_->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(keys->BrowserMenu()->isVisible());
    QVERIFY(send->isEnabled());
    form_->SetTimerEnabled(TForm1::Timer::Timer2, true);
    // The list includes hidden top-level widgets too, so a window that was created but not shown
    // would also be noticed.
    const QWidgetList before = QApplication::topLevelWidgets();
    send->trigger();
    keys->BrowserMenu()->hide();

    QCOMPARE(State.ReplayStep, State.SolutionSteps[12]);
    QCOMPARE(Edit3(), QStringLiteral("Ход %1").arg(State.SolutionSteps[12]));
    QCOMPARE(knight::testing::GridText(*W<QTableWidget>(QStringLiteral("StringGrid2"))),
             knight::testing::GridText(*W<QTableWidget>(QStringLiteral("StringGrid1"))));
    QVERIFY(!form_->Timer2->isActive());
    // It opens nothing else.
    QVERIFY(!window_->isVisible());
    QCOMPARE(QApplication::topLevelWidgets(), before);

    // Opened now, from the replay's menu, the window shows the tour's step.
    QAction* open = companions_->ActionOf(Companions::Opener::Step);
    QVERIFY(keys->ReplayMenu()->actions().contains(open));
    // Leaves the window open, which the repaint test after it needs: a hidden board gets no paint
    // events.
    open->trigger();
    QVERIFY(window_->isVisible());
    // No waiting here: a window that opens must show the current step straight away.
    QCOMPARE(window_->ShownStep(), State.SolutionSteps[12]);
    QVERIFY(window_->Words().endsWith(QStringLiteral("Найдено решение 12.")));
}

void StepWindowTest::repaintsAtMostOncePerFrame() {
    // At 60 Hz this is 1000 / 60, rounded to 17 ms. The lower bound of 1 keeps the division below
    // from dividing by zero at rates above 2000 Hz.
    const int frameMs = std::max(1, qRound(1000 / window_->screen()->refreshRate()));
    form_->JumpReplayTo(1);
    W<QScrollBar>(QStringLiteral("ScrollBar2"))->setValue(1);
    QTRY_COMPARE(window_->ShownStep(), 1);
    // Lets paints still pending from the jump happen before the count starts.
    QCoreApplication::processEvents();

    const int paintsBefore = window_->Board()->Paints();
    QElapsedTimer clock;
    clock.start();
    form_->SetTimerEnabled(TForm1::Timer::Timer2, true);
    // Waiting for events sleeps between them instead of spinning; the replay's 1 ms timer keeps
    // waking the loop, so the time limit gets checked.
    while (clock.elapsed() < 600)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    form_->SetTimerEnabled(TForm1::Timer::Timer2, false);
    const qint64 elapsed = clock.elapsed();
    const int paints = window_->Board()->Paints() - paintsBefore;
    const std::int32_t steps = State.ReplayStep - 1;
    W<QScrollBar>(QStringLiteral("ScrollBar2"))->setValue(1000);

    // With 17 ms frames, 600 ms allow 600 / 17 = 35 paints, plus 2 for the partial frames at the
    // ends, although the replay may take hundreds of steps in that time.
    QVERIFY2(paints <= elapsed / frameMs + 2,
             qPrintable(QStringLiteral("%1 paints in %2 ms").arg(paints).arg(elapsed)));
    QVERIFY2(steps > 0 && paints > 0, // and it did follow
             qPrintable(QStringLiteral("%1 steps, %2 paints").arg(steps).arg(paints)));
    // Skipping steps is fine while the replay runs, but the step it stops on must still reach the
    // window.
    QTRY_COMPARE(window_->ShownStep(), State.ReplayStep);
}

void StepWindowTest::savesThePictureAsPngAndSvg() {
    form_->JumpReplayTo(23);
    QTRY_COMPARE(window_->ShownStep(), 23);
    QString chosen;
    // Takes the place of the file dialog: it receives the suggested name, kept for the check
    // below, and returns the path to save to.
    window_->SetFileChooser([&chosen](const QString& suggested) {
        chosen = suggested;
        return QDir::current().filePath(QStringLiteral("step.png"));
    });
    window_->SaveAs();
    QCOMPARE(QFileInfo(chosen).fileName(), QStringLiteral("knight5a1step23.png"));
    const QImage png(QStringLiteral("step.png"));
    QVERIFY(!png.isNull());
    const qreal ratio = window_->Board()->devicePixelRatioF();
    // PictureSize is in logical pixels and the PNG in device pixels: at a ratio of 2, a 300 by 400
    // picture is saved as 600 by 800.
    QCOMPARE(png.size(), window_->Board()->PictureSize() * ratio);

    QVERIFY(window_->SavePicture(QStringLiteral("step.svg")));
    QFile svg(QStringLiteral("step.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    int rects = 0;
    QStringList texts;
    while (!xml.atEnd()) {
        // readElementText reads on to the closing tag and raises an error if it meets a nested
        // element, so the hasError check after the loop also covers text elements that are not
        // plain.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("rect"))
            ++rects;
        else if (xml.name() == QLatin1String("text"))
            texts << xml.readElementText();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // At least one rectangle for each of the board's 25 squares.
    QVERIFY(rects >= 25);
    // The title, the numbers of the path's 19 moves and the struck-off 20, and the eight jumps.
    QVERIFY(texts.contains(QStringLiteral("Шаг поиска 23 из %1").arg(Number(State.StepCount))));
    for (int n = 1; n <= 20; ++n)
        QVERIFY2(texts.contains(QString::number(n)), qPrintable(QString::number(n)));
}

void StepWindowTest::aFailedSaveLeavesTheOldFile() {
    // A name so long that no temporary file can be made beside it, even for root.
    const QString name = QString(250, QLatin1Char('x')) + QStringLiteral(".png");
    QFile old(name);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old picture");
    old.close();
    const QStringList filesBefore = QDir::current().entryList(QDir::Files);

    QStringList reported;
    // This error is expected, so it goes to a local list: in errors_ it would fail cleanup.
    window_->SetErrorReport([&reported](const QString& m) { reported << m; });
    QVERIFY(!window_->SavePicture(name));
    window_->SetErrorReport([this](const QString& m) { errors_ << m; });
    QCOMPARE(reported.size(), 1);
    QVERIFY(reported[0].contains(name));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old picture"));
    // The same list of files as before shows that the failed save left no partial or temporary
    // file behind.
    QCOMPARE(QDir::current().entryList(QDir::Files), filesBefore);
}

void StepWindowTest::aResetEmptiesIt() {
    // Last: it takes the run away.
    auto* step = companions_->ActionOf(Companions::Opener::Step);
    QVERIFY(step != nullptr && step->isEnabled());
    // Editing the start square discards the run. The window must be empty as soon as the key has
    // been handled, with no waiting, unlike when it follows the replay.
    QTest::keyClick(W<QLineEdit>(QStringLiteral("Edit1")), Qt::Key_Backspace);
    QCOMPARE(window_->ShownStep(), 0);
    QVERIFY(!window_->Board()->Picture().step.has_value());
    QVERIFY(window_->Words().startsWith(QStringLiteral("Результатов поиска нет")));
    QVERIFY(!step->isEnabled());
    QVERIFY(!Button("StepForward")->isEnabled());
    QVERIFY(!Button("StepSave")->isEnabled());
}

// Supplies main with a QApplication and runs the slots. The moc file is included after it because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(StepWindowTest)
#include "stepwindow_test.moc"
