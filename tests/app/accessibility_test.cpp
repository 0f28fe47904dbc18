// What the windows tell a screen reader after a real run from a1: the grids' cells by square and
// move, which tour and step they show, told a few times a second at most and at once on a pause;
// the companion windows as frames and the pictures as graphics, named and described; the lines
// said aloud as notifications, the speed bars' values with their units, the quiz answered from
// anywhere in the step window; a 1 ms replay flooding no one, and no widget claiming a focus it
// does not have. And what the picture windows' message boxes show of a file name: plain text,
// whatever the name holds. Runs on a virtual X server with the accessibility bus, with the
// accessibility events caught as they leave for it.
#include "codepanel.h"
#include "companions.h"
#include "engine/runstate.h"
#include "eventpacer.h"
#include "overviewplot.h"
#include "overviewwindow.h"
#include "picturefile.h"
#include "replaycontrol.h"
#include "speaker.h"
#include "stackpanel.h"
#include "stepboard.h"
#include "stepwindow.h"
#include "support/formdriver.h"
#include "support/workdir.h"
#include "system/system.h"
#include "tform1.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>

using knight::State;

namespace {

struct Told {
    QObject* object;
    QAccessible::Event type;
    bool hadFocus; // a widget's keyboard focus when the event was sent
};
QList<Told> told;

void CatchEvent(QAccessibleEvent* event) {
    QObject* object = event->object();
    const bool focused =
        object != nullptr && object->isWidgetType() && static_cast<QWidget*>(object)->hasFocus();
    told.append({object, event->type(), focused});
}

// The accessible objects under `root` that say they have the focus.
QStringList ClaimingFocus(QAccessibleInterface* root) {
    QStringList claims;
    if (root == nullptr)
        return claims;
    if (root->state().focused)
        claims << root->text(QAccessible::Name);
    for (int i = 0; i < root->childCount(); ++i)
        claims << ClaimingFocus(root->child(i));
    return claims;
}

// How many times `object`'s description was told since the list was last cleared.
int TimesTold(const QObject* object) {
    int n = 0;
    for (const Told& t : std::as_const(told))
        n += t.object == object && t.type == QAccessible::DescriptionChanged;
    return n;
}

QString Number(qint64 n) {
    return QLocale(QLocale::Russian, QLocale::Russia).toString(n);
}

// What a test of the tellings does.
enum Act { StepForward, NextTourStep, NextTour, PreviousTour };

QString Accessible(QObject* object, QAccessible::Text text) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible != nullptr ? accessible->text(text) : QStringLiteral("<none>");
}

// A message box as the user got it, answered with `answer`.
struct SeenBox {
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    Qt::TextFormat labelFormat = Qt::AutoText;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Waits, while `open` runs, for the message box it opens, notes it and answers it.
SeenBox AnswerBox(const std::function<void()>& open, QMessageBox::StandardButton answer) {
    SeenBox seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        poll.stop();
        seen.text = box->text();
        seen.format = box->textFormat();
        if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            seen.labelFormat = label->textFormat();
        if (QPushButton* b = box->defaultButton())
            seen.defaultButton = box->standardButton(b);
        box->button(answer)->click();
    });
    poll.start();
    open();
    return seen;
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<knight::testing::ScopedWorkDir> dir_;
    std::unique_ptr<TForm1> form_;
    Companions* companions_ = nullptr; // owned by the form
    QStringList restingDescriptions_;  // of the grids before anything is shown

    template <class T> T* W(const QString& name) { return knight::testing::Child<T>(*form_, name); }
    QTableWidget* Grid(int n) { return W<QTableWidget>(QStringLiteral("StringGrid%1").arg(n)); }
    ReplayControl& Replay() { return companions_->Replay(); }

private slots:
    void initTestCase() {
        QAccessible::installUpdateHandler(CatchEvent);
        // Qt switches its accessibility on once it has found the accessibility bus.
        QTRY_VERIFY2_WITH_TIMEOUT(
            QAccessible::isActive(),
            "no accessibility: run this under tests/support/screenreaderbus.sh", 20000);
        dir_ = std::make_unique<knight::testing::ScopedWorkDir>();
        form_ = std::make_unique<TForm1>();
        companions_ = &Wire(*form_);
        form_->SetErrorReport([](const QString& m) { QFAIL(qPrintable(m)); });
        form_->show();
        restingDescriptions_ = {Accessible(Grid(1), QAccessible::Description),
                                Accessible(Grid(2), QAccessible::Description)};
        knight::testing::TypeSquareAndEnter(W<QLineEdit>(QStringLiteral("Edit1")),
                                            QStringLiteral("a1"));
        QCOMPARE(State.SolutionCount, 304);
        // Nothing moves but what a test moves.
        form_->Timer1->stop();
        Replay().SetRunning(false);
    }
    void cleanupTestCase() {
        form_.reset();
        dir_.reset();
        QAccessible::installUpdateHandler(nullptr);
    }

    void cellsAreNamedBySquareAndMove_data();
    void cellsAreNamedBySquareAndMove();
    void aChangeOfTourOrStepIsTold_data();
    void aChangeOfTourOrStepIsTold();
    void aFastReplayIsToldAFewTimesASecondAndAtOnceOnAPause();
    void aFastReplayFloodsNoOneAndMovesNoFocus();
    void theListsHaveACurrentRowOnlyWithTheFocus();
    void aLineIsSpokenAsAShownNotification();
    void whatRunsOnIsSaidNowAndThen();
    void cellByCellWithCtrlAndTheArrows_data();
    void cellByCellWithCtrlAndTheArrows();
    void speedBarsSayTheirValuesWithTheirUnits_data();
    void speedBarsSayTheirValuesWithTheirUnits();
    void theQuizIsAnsweredWhereverTheFocusIs_data();
    void theQuizIsAnsweredWhereverTheFocusIs();
    void companionWindowsAreFramesNamedByTheirTitles();
    void theOverviewPictureIsNamedAndDescribed();
    void messageBoxesShowAFileNameAsPlainText_data();
    void messageBoxesShowAFileNameAsPlainText();
    void aResetIsTold();
};

void AccessibilityTest::cellsAreNamedBySquareAndMove_data() {
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("shown"); // the replay's step on grid 2, the tour on grid 1
    QTest::addColumn<QStringList>("names");
    const auto row = [](const char* name, int grid, int shown, QStringList names) {
        QTest::newRow(name) << grid << shown << names;
    };
    row("replay, first step", 2, 1, {"a1: ход 1", "b3: пусто", "c3: пусто", "e5: пусто"});
    row("replay, into a dead end", 2, 21, {"b4: ход 21", "a2: ход 20", "c1: ход 19"});
    row("replay, back out of it", 2, 22, {"b4: пусто", "a2: ход 20", "c1: ход 19"});
    row("browser, first tour", 1, 1, {"a1: ход 1", "c4: ход 24", "a5: ход 25"});
}

void AccessibilityTest::cellsAreNamedBySquareAndMove() {
    QFETCH(int, grid);
    QFETCH(int, shown);
    QFETCH(QStringList, names);
    if (grid == 2) {
        Replay().JumpTo(shown);
    } else {
        State.ShownSolution = shown;
        form_->ShowSolution();
    }
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(Grid(grid))->tableInterface();
    QVERIFY(table != nullptr);
    for (const QString& name : names) {
        // Grid row 0 is rank 5.
        const int column = name[0].unicode() - 'a';
        const int row = '5' - name[1].unicode();
        QCOMPARE(table->cellAt(row, column)->text(QAccessible::Name), name);
    }
}

void AccessibilityTest::aChangeOfTourOrStepIsTold_data() {
    QTest::addColumn<int>("act");
    QTest::addColumn<int>("grid");
    // Numbers as Russian writes them: {steps} the run's, {tour 1} the first tour's step.
    QTest::addColumn<QString>("description");
    QTest::newRow("a step forward") << int(StepForward) << 2 << "Шаг поиска {1234} из {steps}";
    QTest::newRow("a tour's step")
        << int(NextTourStep) << 2 << "Шаг поиска {tour 1} из {steps}, решение 1";
    QTest::newRow("the next tour") << int(NextTour) << 1 << "Решение 3 из 304";
    QTest::newRow("round to the last tour") << int(PreviousTour) << 1 << "Решение 304 из 304";
}

void AccessibilityTest::aChangeOfTourOrStepIsTold() {
    QFETCH(int, act);
    QFETCH(int, grid);
    QFETCH(QString, description);
    description.replace(QStringLiteral("{steps}"), Number(State.StepCount))
        .replace(QStringLiteral("{tour 1}"), Number(State.SolutionSteps[1]))
        .replace(QStringLiteral("{1234}"), Number(1234));
    told.clear();
    switch (act) {
    case StepForward:
        Replay().JumpTo(1233);
        Replay().ActionOf(ReplayControl::Action::StepForward)->trigger();
        break;
    case NextTourStep:
        Replay().JumpTo(1);
        Replay().ActionOf(ReplayControl::Action::NextTour)->trigger();
        break;
    case NextTour:
        State.ShownSolution = 2;
        form_->Button4Click();
        break;
    case PreviousTour:
        State.ShownSolution = 1;
        form_->Button3Click();
        break;
    }
    // At once, or once the few tenths of a second since the last telling are over.
    QTRY_COMPARE(Accessible(Grid(grid), QAccessible::Description), description);
    QVERIFY(TimesTold(Grid(grid)) > 0);
}

void AccessibilityTest::aFastReplayIsToldAFewTimesASecondAndAtOnceOnAPause() {
    // The step window follows the replay too, and tells the words of its step.
    StepWindow* step = companions_->OpenStep();
    QVERIFY(QTest::qWaitForWindowExposed(step));
    const QList<QWidget*> listeners = {Grid(2), step, step->Board()};
    const int interval = Replay().Interval();
    Replay().SetInterval(Replay().MinimumInterval());
    QCOMPARE(Replay().Interval(), 1);
    Replay().JumpTo(1);
    QTRY_VERIFY(TimesTold(Grid(2)) > 0); // whatever the jump had to tell is told
    told.clear();
    QElapsedTimer clock;
    clock.start();
    Replay().SetRunning(true);
    // However long the machine takes for them: hundreds of steps, over a second or more.
    QTRY_VERIFY_WITH_TIMEOUT(State.ReplayStep > 1000 && clock.elapsed() > 1200, 60000);
    const qint64 ms = clock.elapsed();
    for (QWidget* listener : listeners) {
        const int times = TimesTold(listener);
        qInfo("%s: %d steps in %lld ms, told %d times", qPrintable(listener->objectName()),
              State.ReplayStep - 1, ms, times);
        QVERIFY2(times >= 2 && times <= ms / 400 + 2,
                 qPrintable(QStringLiteral("%1 tellings in %2 ms").arg(times).arg(ms)));
    }

    told.clear();
    Replay().SetRunning(false);
    for (QWidget* listener : listeners)
        QCOMPARE(TimesTold(listener), 1);
    const QString stopped = QStringLiteral("Шаг поиска %1 из ").arg(Number(State.ReplayStep));
    for (QWidget* window : {static_cast<QWidget*>(step), static_cast<QWidget*>(step->Board())})
        QVERIFY2(Accessible(window, QAccessible::Description).startsWith(stopped),
                 qPrintable(Accessible(window, QAccessible::Description)));
    QCOMPARE(Accessible(Grid(2), QAccessible::Description),
             QStringLiteral("Шаг поиска %1 из %2")
                 .arg(Number(State.ReplayStep), Number(State.StepCount)));
    // A pause where nothing has moved since is told all the same.
    Replay().SetRunning(true);
    Replay().SetRunning(false);
    QCOMPARE(TimesTold(Grid(2)), 2);
    Replay().SetInterval(interval);
    step->close();
}

void AccessibilityTest::aFastReplayFloodsNoOneAndMovesNoFocus() {
    StepWindow* step = companions_->OpenStep();
    QVERIFY(QTest::qWaitForWindowExposed(step));
    QTRY_VERIFY(step->Board()->hasFocus());
    const int interval = Replay().Interval();
    Replay().SetInterval(Replay().MinimumInterval());
    Replay().JumpTo(1);
    QCoreApplication::processEvents();
    told.clear();
    QElapsedTimer clock;
    clock.start();
    Replay().SetRunning(true);
    QTRY_VERIFY_WITH_TIMEOUT(State.ReplayStep > 1000 && clock.elapsed() > 2500, 60000);
    Replay().SetRunning(false);
    const qint64 ms = clock.elapsed();

    // Each object: a few content events and a few of its name a second, the seconds begun
    // counted whole, and what it still owed when the replay stopped.
    QHash<QObject*, int> sent;
    for (const Told& t : std::as_const(told)) {
        ++sent[t.object];
        if (t.type == QAccessible::Focus)
            QVERIFY2(t.hadFocus, qPrintable(t.object->objectName() + " claimed the focus"));
    }
    const int most = 2 * eventpacer::EventsPerSecond * int(ms / 1000 + 1) + 4;
    const auto busiest = std::max_element(sent.cbegin(), sent.cend());
    if (busiest != sent.cend())
        qInfo("%d steps in %lld ms; the busiest object, %s, sent %d events", State.ReplayStep - 1,
              ms, qPrintable(busiest.key()->objectName()), busiest.value());
    for (auto it = sent.cbegin(); it != sent.cend(); ++it)
        QVERIFY2(it.value() <= most, qPrintable(QStringLiteral("%1: %2 events in %3 ms")
                                                    .arg(it.key()->objectName())
                                                    .arg(it.value())
                                                    .arg(ms)));
    // One object has the focus, and no other says it has.
    QCOMPARE(ClaimingFocus(QAccessible::queryAccessibleInterface(step)),
             QStringList(Accessible(step->Board(), QAccessible::Name)));
    QCOMPARE(ClaimingFocus(QAccessible::queryAccessibleInterface(form_.get())), QStringList());
    Replay().SetInterval(interval);
    step->close();
}

void AccessibilityTest::theListsHaveACurrentRowOnlyWithTheFocus() {
    StepWindow* step = companions_->OpenStep();
    QVERIFY(QTest::qWaitForWindowExposed(step));
    Replay().JumpTo(30);
    QTRY_COMPARE(step->ShownStep(), 30);
    CodePanel* code = step->Code();
    StackPanel* stack = step->Stack();
    QCOMPARE(stack->count(), stack->Levels());
    for (QListWidget* list : std::initializer_list<QListWidget*>{code, stack}) {
        const int highlighted = list == code ? code->HighlightedLine() : stack->HighlightedRow();
        QVERIFY(highlighted >= 0);
        QCOMPARE(list->currentRow(), -1);
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        QCOMPARE(list->currentRow(), highlighted);
        // The highlight moves on with the replay, and the current row with it.
        Replay().JumpTo(list == code ? 25 : 31);
        QCOMPARE(list->currentRow(),
                 list == code ? code->HighlightedLine() : stack->HighlightedRow());
        step->Board()->setFocus();
        QTRY_VERIFY(step->Board()->hasFocus());
        QCOMPARE(list->currentRow(), -1);
    }
    step->close();
}

void AccessibilityTest::aLineIsSpokenAsAShownNotification() {
    told.clear();
    Speaker::Say(QStringLiteral("Найдено решений 304"));
    QCOMPARE(Speaker::LastLine(), QStringLiteral("Найдено решений 304"));
    QCOMPARE(told.size(), 1);
    QCOMPARE(told[0].type, QAccessible::ObjectShow);
    QAccessibleInterface* line = QAccessible::queryAccessibleInterface(told[0].object);
    QVERIFY(line != nullptr);
    QCOMPARE(line->role(), QAccessible::Notification);
    QCOMPARE(line->text(QAccessible::Name), QStringLiteral("Найдено решений 304"));
    // Heard as a line of the window the user is in.
    QCOMPARE(line->parent() != nullptr ? line->parent()->object() : nullptr,
             static_cast<QObject*>(QApplication::activeWindow()));
    // An empty line says nothing.
    Speaker::Say(QString());
    QCOMPARE(told.size(), 1);
}

void AccessibilityTest::whatRunsOnIsSaidNowAndThen() {
    bool listened = true;
    PacedSpeech speech(
        nullptr, [&listened] { return listened; }, 300);
    const int said = Speaker::SaidCount();
    // The first line at once, the newest of the next ones when the gap is over, none between.
    speech.Changed(QStringLiteral("шаг 1"), false);
    QCOMPARE(Speaker::LastLine(), QStringLiteral("шаг 1"));
    speech.Changed(QStringLiteral("шаг 2"), false);
    speech.Changed(QStringLiteral("шаг 3"), false);
    QCOMPARE(Speaker::SaidCount(), said + 1);
    QTRY_COMPARE(Speaker::LastLine(), QStringLiteral("шаг 3"));
    QCOMPARE(Speaker::SaidCount(), said + 2);
    // The user's key is said at once, in the gap or not, and what was waiting is dropped.
    speech.Changed(QStringLiteral("шаг 4"), false);
    speech.Changed(QStringLiteral("шаг 9"), true);
    QCOMPARE(Speaker::LastLine(), QStringLiteral("шаг 9"));
    // Nothing is said once the user has stopped following (the focus went elsewhere).
    speech.Changed(QStringLiteral("шаг 10"), false);
    listened = false;
    // A clock of the same gap, started later: once it speaks, the gap above is over too.
    PacedSpeech clock(
        nullptr, [] { return true; }, 300);
    clock.Changed(QStringLiteral("тик"), false);
    clock.Changed(QStringLiteral("так"), false);
    QTRY_COMPARE(Speaker::LastLine(), QStringLiteral("так"));
    QCOMPARE(Speaker::SaidCount(), said + 5); // шаг 9, тик, так: no шаг 10
}

void AccessibilityTest::cellByCellWithCtrlAndTheArrows_data() {
    QTest::addColumn<int>("grid");
    QTest::addColumn<QString>("keys"); // from a1: L, R, U, D for Ctrl and that arrow
    QTest::addColumn<QString>("said");
    // The replay shows step 2, a1 and b3; the browser the first tour.
    QTest::newRow("replay, right") << 2 << "R"
                                   << "b1: пусто";
    QTest::newRow("replay, to the knight's second move") << 2 << "RUU"
                                                         << "b3: ход 2";
    QTest::newRow("replay, held at the corner") << 2 << "LD"
                                                << "a1: ход 1";
    QTest::newRow("replay, across the board") << 2 << "RRRRRRUUUUUU"
                                              << "e5: пусто";
    QTest::newRow("browser, the tour's last move") << 1 << "UUUU"
                                                   << "a5: ход 25";
}

void AccessibilityTest::cellByCellWithCtrlAndTheArrows() {
    QFETCH(int, grid);
    QFETCH(QString, keys);
    QFETCH(QString, said);
    Replay().JumpTo(2);
    State.ShownSolution = 1;
    form_->ShowSolution();
    QTableWidget* table = Grid(grid);
    // Back to a1, whatever an earlier row left.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(table, Qt::Key_Left, Qt::ControlModifier);
        QTest::keyClick(table, Qt::Key_Down, Qt::ControlModifier);
    }
    for (const QChar k : keys) {
        const Qt::Key key = k == u'L'   ? Qt::Key_Left
                            : k == u'R' ? Qt::Key_Right
                            : k == u'U' ? Qt::Key_Up
                                        : Qt::Key_Down;
        QTest::keyClick(table, key, Qt::ControlModifier);
    }
    QCOMPARE(Speaker::LastLine(), said);
    // The cursor moved neither the replay nor the tours, and left no current cell.
    QCOMPARE(State.ReplayStep, 2);
    QCOMPARE(State.ShownSolution, 1);
    QVERIFY(!table->currentIndex().isValid());
}

void AccessibilityTest::speedBarsSayTheirValuesWithTheirUnits_data() {
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("said");
    QTest::newRow("replay, fastest") << "ScrollBar2" << int(Qt::Key_Home) << "1 мс на ход";
    QTest::newRow("replay, slowest") << "ScrollBar2" << int(Qt::Key_End) << "5000 мс на ход";
    QTest::newRow("tours, fastest") << "ScrollBar1" << int(Qt::Key_Home) << "0,1 с на решение";
    QTest::newRow("tours, a step slower")
        << "ScrollBar1" << int(Qt::Key_Right) << "1,1 с на решение"; // from 1 s
    QTest::newRow("tours, slowest") << "ScrollBar1" << int(Qt::Key_End) << "10 с на решение";
}

void AccessibilityTest::speedBarsSayTheirValuesWithTheirUnits() {
    QFETCH(QString, bar);
    QFETCH(int, key);
    QFETCH(QString, said);
    auto* scrollBar = W<QScrollBar>(bar);
    form_->activateWindow();
    QTRY_VERIFY(form_->isActiveWindow());
    scrollBar->setFocus();
    QTRY_VERIFY(scrollBar->hasFocus());
    const int before = scrollBar->value();
    told.clear();
    QTest::keyClick(scrollBar, Qt::Key(key));
    QCOMPARE(Speaker::LastLine(), said);
    // Said aloud, and not as a bare number as well.
    for (const Told& t : std::as_const(told))
        QVERIFY(!(t.object == scrollBar && t.type == QAccessible::ValueChanged));
    scrollBar->setValue(before);
}

void AccessibilityTest::theQuizIsAnsweredWhereverTheFocusIs_data() {
    QTest::addColumn<QString>("focus"); // the objectName of the widget the answer is typed in
    QTest::addColumn<int>("key");
    QTest::newRow("the board, a jump") << "StepBoard" << int(Qt::Key_3);
    QTest::newRow("the code, a jump") << "StepCode" << int(Qt::Key_1);
    QTest::newRow("the stack, back") << "StepStack" << int(Qt::Key_Backspace);
}

void AccessibilityTest::theQuizIsAnsweredWhereverTheFocusIs() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    StepWindow* step = companions_->OpenStep();
    QVERIFY(QTest::qWaitForWindowExposed(step));
    Replay().JumpTo(40);
    QTRY_COMPARE(step->ShownStep(), 40);
    step->SetQuizMode(knight::quiz::Mode::EveryStep);
    QVERIFY(step->IsAsking());
    QCOMPARE(QAccessible::queryAccessibleInterface(step->Board())->role(), QAccessible::Graphic);
    // Chosen, the quiz takes the focus to the board, where its answers are.
    QTRY_VERIFY(step->Board()->hasFocus());
    auto* target = knight::testing::Child<QWidget>(*step, focus);
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());
    const QString question = step->QuizText();
    QTest::keyClick(target, Qt::Key(key));
    QTRY_VERIFY2(step->QuizText().startsWith(QStringLiteral("Верно")) ||
                     step->QuizText().startsWith(QStringLiteral("Неверно")),
                 qPrintable(step->QuizText()));
    QVERIFY(step->QuizText() != question);
    step->SetQuizMode(knight::quiz::Mode::Off);
    step->close();
}

void AccessibilityTest::companionWindowsAreFramesNamedByTheirTitles() {
    QAccessibleInterface* main = QAccessible::queryAccessibleInterface(form_.get());
    for (QWidget* window :
         std::initializer_list<QWidget*>{companions_->OpenOverview(), companions_->OpenStep()}) {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->role(), main->role());
        QCOMPARE(accessible->role(), QAccessible::Window);
        QCOMPARE(accessible->text(QAccessible::Name), window->windowTitle());
        QVERIFY2(window->windowTitle().contains(QStringLiteral(" — a1")),
                 qPrintable(window->windowTitle()));
        window->close();
    }
}

void AccessibilityTest::theOverviewPictureIsNamedAndDescribed() {
    OverviewWindow* overview = companions_->OpenOverview();
    QVERIFY(QTest::qWaitForWindowExposed(overview));
    OverviewPlot* plot = overview->Plot();
    QCOMPARE(Accessible(plot, QAccessible::Name), QStringLiteral("Картина всего поиска"));
    QCOMPARE(QAccessible::queryAccessibleInterface(plot)->role(), QAccessible::Graphic);
    const QString run = QStringLiteral("a1: %1 ходов, 304 решения").arg(Number(State.StepCount));
    for (const int step : {25, 1234567}) {
        told.clear();
        Replay().JumpTo(step);
        QTRY_VERIFY(TimesTold(plot) > 0);
        QCOMPARE(Accessible(plot, QAccessible::Description),
                 run + QStringLiteral("; повтор показывает шаг поиска ") + Number(step));
    }
    overview->close();
}

void AccessibilityTest::messageBoxesShowAFileNameAsPlainText_data() {
    QTest::addColumn<QString>("name"); // of the picture file, before its suffix
    QTest::addColumn<QString>("shown");
    QTest::newRow("markup") << "<font size=7 color=red>BIG<img src=picture.png>"
                            << "<U+003C>font size=7 color=red>BIG<U+003C>img src=picture.png>";
    QTest::newRow("entity") << "a&lt;b"
                            << "a<U+0026>lt;b";
    QTest::newRow("terminal escape") << "\x1b[31mred\x1b[0m"
                                     << "<U+001B>[31mred<U+001B>[0m";
    QTest::newRow("Cyrillic") << "рисунок шага"
                              << "рисунок шага";
    QTest::newRow("right-to-left override") << "a\u202Egnp.exe"
                                            << "a<U+202E>gnp.exe";
    QTest::newRow("new line") << "one\ntwo"
                              << "one<U+000A>two";
}

void AccessibilityTest::messageBoxesShowAFileNameAsPlainText() {
    QFETCH(QString, name);
    QFETCH(QString, shown);
    // A real image under the name the markup asks for: drawn, it would show.
    QImage(8, 8, QImage::Format_RGB32).save(QStringLiteral("picture.png"));

    // Saving where no folder is: each window's own error box.
    const QString missing = QStringLiteral("nodir/") + name + QStringLiteral(".png");
    const QString failed = QStringLiteral("Не удалось сохранить рисунок в файл «%1»: ")
                               .arg(QDir::toNativeSeparators(QStringLiteral("nodir/")) + shown +
                                    QStringLiteral(".png"));
    Replay().JumpTo(25);
    OverviewWindow* overview = companions_->OpenOverview();
    StepWindow* step = companions_->OpenStep();
    for (const auto& [window, save] :
         {std::pair<QWidget*, std::function<bool()>>{
              overview, [&] { return overview->SavePicture(missing); }},
          std::pair<QWidget*, std::function<bool()>>{step,
                                                     [&] { return step->SavePicture(missing); }}}) {
        bool saved = true;
        const SeenBox box = AnswerBox([&] { saved = save(); }, QMessageBox::Ok);
        QVERIFY(!saved);
        // The reason in the words of every other file error of the program.
        QCOMPARE(box.text, failed + QString::fromStdString(knight::ErrnoReason(ENOENT)));
        QCOMPARE(box.format, Qt::PlainText);
        QCOMPARE(box.labelFormat, Qt::PlainText);
        window->close();
    }

    // Saving over an existing file: the save dialog's own question, answered No, then Yes.
    const QString existing = QDir::current().absoluteFilePath(name + QStringLiteral(".png"));
    {
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("old") == 3);
    }
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        const std::unique_ptr<QFileDialog> dialog(
            NewPictureSaveDialog(form_.get(), QStringLiteral("Сохранить как"), existing));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        const SeenBox box =
            AnswerBox([&] { static_cast<QDialog*>(dialog.get())->accept(); }, answer);
        QCOMPARE(box.text, QStringLiteral("Файл «%1» уже существует.\nЗаменить его?")
                               .arg(QDir::toNativeSeparators(QDir::current().absolutePath() +
                                                             QLatin1Char('/') + shown +
                                                             QStringLiteral(".png"))));
        QCOMPARE(box.format, Qt::PlainText);
        QCOMPARE(box.labelFormat, Qt::PlainText);
        QCOMPARE(box.defaultButton, QMessageBox::No);
        QCOMPARE(dialog->result() == QDialog::Accepted, answer == QMessageBox::Yes);
        if (answer == QMessageBox::Yes)
            QCOMPARE(dialog->selectedFiles(), QStringList(existing));
    }
    QVERIFY(QFile::remove(existing));
}

void AccessibilityTest::aResetIsTold() {
    // Last: it takes the run away.
    Replay().JumpTo(5);
    State.ShownSolution = 4;
    form_->ShowSolution();
    QTRY_COMPARE(Accessible(Grid(1), QAccessible::Description), QStringLiteral("Решение 4 из 304"));
    QTRY_VERIFY(
        Accessible(Grid(2), QAccessible::Description).startsWith(QStringLiteral("Шаг поиска 5 ")));
    told.clear();
    QTest::keyClick(W<QLineEdit>(QStringLiteral("Edit1")), Qt::Key_Backspace);
    // Back to what the grids say of themselves when they show nothing.
    for (int n : {1, 2}) {
        QVERIFY(TimesTold(Grid(n)) > 0);
        QCOMPARE(Accessible(Grid(n), QAccessible::Description), restingDescriptions_[n - 1]);
        QVERIFY(!restingDescriptions_[n - 1].isEmpty());
    }
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
