// The window driven as a user would: keys into the start-square box, clicks, timer ticks, and
// what each leaves on the widgets. Runs on Qt's offscreen platform.
#include "companions.h"
#include "engine/runstate.h"
#include "run/searchrun.h"
#include "support/formdriver.h"
#include "support/workdir.h"
#include "tform1.h"

#include <QAccessible>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextDocument>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <sys/resource.h>
#include <tuple>

using knight::State;

// Drives a live TForm1 with Qt test events and checks what the widgets, the timers, the scratch
// directory and the process-wide knight::State hold afterwards. init builds a new directory and a
// new form before each test and each data row, and cleanup takes them down again. The helpers find
// widgets by object name, type into the start-square box and read the memo and the grids as text.
// Messages the form reports land in errors_, so RunFrom can fail on an unexpected one while the
// error tests inspect the list themselves. Many tests call a timer's slot directly to get one tick
// at a known moment, and wait for real ticks where the pace matters.
class WindowTest : public QObject {
    Q_OBJECT

private:
    // Declared before form_, so the form is destroyed first even if cleanup did not run.
    std::unique_ptr<knight::testing::ScopedWorkDir> dir_;
    std::unique_ptr<TForm1> form_;
    // The messages of the form's error report in the order they came. The handler set in init
    // appends to it, and the list starts empty for each test.
    QStringList errors_;

    template <class T> T* W(const char* name) {
        return knight::testing::Child<T>(*form_, QString::fromLatin1(name));
    }
    // qPrintable points into a temporary byte array that lives until the end of the full
    // expression. W copies the name into a QString before that, so the pointer does not outlive
    // its text.
    QLineEdit* Edit(int n) { return W<QLineEdit>(qPrintable(QStringLiteral("Edit%1").arg(n))); }
    QPushButton* Button(int n) {
        return W<QPushButton>(qPrintable(QStringLiteral("Button%1").arg(n)));
    }
    QTableWidget* Grid(int n) {
        return W<QTableWidget>(qPrintable(QStringLiteral("StringGrid%1").arg(n)));
    }
    QPlainTextEdit* Memo2() { return W<QPlainTextEdit>("Memo2"); }
    // Gives a readable placeholder when nothing has the focus, so a lost focus shows up as a
    // failed comparison in tabWalksEveryControl and not as a null pointer.
    static QString FocusName() {
        const QWidget* w = QApplication::focusWidget();
        return w != nullptr ? w->objectName() : QStringLiteral("(none)");
    }
    // Skipping the empty parts makes an empty memo count as 0 lines; a plain split of an empty
    // string would give 1. The expected line counts, such as 64 + 3, rest on this.
    QStringList MemoLines() {
        return Memo2()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString GridText(int n) { return knight::testing::GridText(*Grid(n)); }

    // Sends real key events, so the text passes the box's key filter. setText goes round that
    // filter, and the tests use it where they need a paste or a prepared state.
    void Type(const QString& keys) { knight::testing::TypeKeys(Edit(1), keys); }
    void PressEnter() { QTest::keyClick(Edit(1), Qt::Key_Return); }
    // Types a square, presses Enter and expects no error. The results can be read as soon as this
    // returns. QVERIFY2 leaves only this helper when it fails: the test is marked as failed, but
    // the caller goes on with its next line. Tests that expect an error use PressEnter instead.
    void RunFrom(const QString& square) {
        knight::testing::TypeSquareAndEnter(Edit(1), square);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
    }

private slots:
    // QtTest calls this before each test function and again before each data row. The directory
    // comes before the form, and the error handler is set after the reset and the clear, so only
    // messages from the test itself are counted.
    void init() {
        dir_ = std::make_unique<knight::testing::ScopedWorkDir>();
        form_ = std::make_unique<TForm1>();
        Wire(*form_);
        knight::ResetAll(*form_); // the run state is process-wide: start each test from zero
        errors_.clear();
        form_->SetErrorReport([this](const QString& m) { errors_ << m; });
        // The visibility and focus checks need a window that is really shown, so the focus is set
        // only after the exposure has been waited for.
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        Edit(1)->setFocus();
    }
    // Takes things down in the reverse order of init: no form is alive when its working directory
    // goes.
    void cleanup() {
        form_.reset();
        dir_.reset();
    }

    // QtTest finds the tests through these slots. A slot ending in _data is not a test itself: it
    // fills the table for the slot of the same name, which then runs once per row.
    void layout_data();
    void layout();
    void tabOrderAndStartUp();
    void tabWalksEveryControl_data();
    void tabWalksEveryControl();
    void everyControlShowsItsFocus();
    void scrollBarsAnswerKeys_data();
    void scrollBarsAnswerKeys();
    void accessibleNames_data();
    void accessibleNames();
    void assistiveTechnologySeesAFrameAndReadsCellsAsSquares();
    void keyFilter_data();
    void keyFilter();
    void enterRunsOnlyWithTwoCharacters_data();
    void enterRunsOnlyWithTwoCharacters();
    void afterRunState_data();
    void afterRunState();
    void editAfterRunResetsEverything();
    void errorsAreReportedAndNothingIsWritten_data();
    void errorsAreReportedAndNothingIsWritten();

    void browserShowsToursFromA1();
    void browserStepsByItselfAtTheChosenSpeed();
    void button2CaptionAndTimer_data();
    void button2CaptionAndTimer();
    void steppingResumesFromATourReachedByHand();
    void scrollBarsSetIntervals_data();
    void scrollBarsSetIntervals();
    void replayFromA1();
    void aFastReplayHoldsEachStepAtItsTick();
    void replayWithoutToursWhileBrowserIdles();
    void editDuringSteppingAndReplayStopsBoth();
    void button1ExportsOnceAndReportsErrors();
    void refusedMemoryEndsTheRunWithAnError();
};

// One row per widget: object name, place and size, start text and, for line edits and memos,
// whether they are read-only. The grids are checked by their edit triggers instead, so the flag in
// their rows is not compared.
void WindowTest::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readOnly");
    auto row = [](const char* name, QRect g, const char* text, bool ro = false) {
        QTest::newRow(name) << QString::fromLatin1(name) << g << QString::fromUtf8(text) << ro;
    };
    row("Edit1", {136, 5, 64, 34}, "");
    row("Memo1", {28, 48, 683, 40},
        "Обойти конём 25 клеток шахматной доски размера 5x5, побывав в каждой клетке по одному "
        "разу.  ",
        true);
    row("Memo2", {26, 96, 748, 409}, "", true);
    row("StringGrid1", {802, 111, 131, 104}, "", true);
    row("Edit2", {789, 240, 160, 23}, "", true);
    row("ScrollBar1", {727, 55, 213, 17}, "");
    row("StringGrid2", {809, 360, 132, 105}, "", true);
    row("Edit3", {784, 488, 169, 23}, "", true);
    row("ScrollBar2", {752, 520, 212, 17}, "");
    row("Button1", {512, 8, 288, 29}, "");
    row("Edit4", {790, 272, 160, 23}, "", false);
    row("Button2", {848, 312, 56, 25}, "Стоп");
    row("Button3", {790, 312, 43, 25}, "<<");
    row("Button4", {920, 312, 40, 25}, ">>");
    // Labels size themselves to their text: only their place and height are fixed.
    row("Label1", {16, 14, 0, 20}, "Начальное поле");
    row("Label13", {216, 14, 0, 20}, "Нажмите Enter для вывода всех  решений");
    row("Label14", {830, 82, 0, 20}, "Решения: ");
    row("Label7", {789, 112, 0, 20}, "5");
    row("Label3", {789, 196, 0, 20}, "1");
    row("Label8", {814, 211, 0, 20}, "a");
    row("Label12", {914, 213, 0, 20}, "e");
    row("Label24", {796, 360, 0, 20}, "5");
    row("Label20", {796, 445, 0, 20}, "1");
    row("Label15", {817, 464, 0, 20}, "a");
    row("Label19", {920, 464, 0, 20}, "e");
}

// Checks the fresh form against one row. The widget's real type, found by casts, decides which
// properties are compared after the geometry.
void WindowTest::layout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(bool, readOnly);
    QWidget* w = form_->findChild<QWidget*>(name);
    QVERIFY(w != nullptr);
    // Labels leave early because their rows carry a width of 0, which stands for "not fixed". The
    // comparison of the full rectangle below would fail on it.
    if (auto* label = qobject_cast<QLabel*>(w)) {
        QCOMPARE(label->pos(), geometry.topLeft());
        QCOMPARE(label->height(), geometry.height());
        QCOMPARE(label->text(), text);
        QVERIFY2(label->width() >= label->sizeHint().width(), "label text is clipped");
        return;
    }
    QCOMPARE(w->geometry(), geometry);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        QCOMPARE(edit->text(), text);
        QCOMPARE(edit->isReadOnly(), readOnly);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        QCOMPARE(memo->toPlainText(), text);
        QCOMPARE(memo->isReadOnly(), readOnly);
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
        QCOMPARE(button->text(), text);
        QVERIFY(!button->isDefault() && !button->autoDefault()); // Enter belongs to Edit1
    } else if (auto* grid = qobject_cast<QTableWidget*>(w)) {
        QCOMPARE(grid->rowCount(), 5);
        QCOMPARE(grid->columnCount(), 5);
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(!grid->horizontalHeader()->isVisible() && !grid->verticalHeader()->isVisible());
        // All 25 cells lie inside the viewport: nothing to scroll to.
        const QRect cells = grid->visualRect(grid->model()->index(4, 4))
                                .united(grid->visualRect(grid->model()->index(0, 0)));
        // The rectangles of the two opposite corner cells, united, span the whole 5x5 block, so
        // two cells are enough to test all of them.
        QVERIFY2(grid->viewport()->rect().contains(cells), "cells do not fit the grid");
        QCOMPARE(grid->horizontalHeader()->sectionSize(0), 26);
        QCOMPARE(grid->horizontalHeader()->sectionSize(2), 24);
        QCOMPARE(grid->horizontalHeader()->length(), grid->viewport()->width()); // no blank strip
    }
}

// Follows the focus chain from Edit1 once round, then checks the title, the fonts, the hidden
// export button and the idle timers before anything is pressed.
void WindowTest::tabOrderAndStartUp() {
    const QStringList expected = {"Edit1",      "Memo1",       "Memo2",   "StringGrid1", "Edit2",
                                  "ScrollBar1", "StringGrid2", "Edit3",   "ScrollBar2",  "Button1",
                                  "Edit4",      "Button2",     "Button3", "Button4"};
    QStringList order;
    QWidget* w = Edit(1);
    do {
        // The chain also holds labels and the window, which Tab does not stop at. Visibility is
        // not looked at, so Button1 is listed here although it is still hidden;
        // tabWalksEveryControl tests where real key presses go.
        if ((w->focusPolicy() & Qt::TabFocus) && w != form_.get())
            order << w->objectName();
        // The bound of 40 ends the walk if the chain were to circle through tab stops without
        // coming back to Edit1.
        w = w->nextInFocusChain();
    } while (w != Edit(1) && order.size() < 40);
    QCOMPARE(order, expected);

    QCOMPARE(form_->windowTitle(), QStringLiteral("Тарвина"));
    QCOMPARE(form_->size(), QSize(987, 568));
    QCOMPARE(form_->font().pixelSize(), 16);
    QCOMPARE(Edit(1)->font().pixelSize(), 24);
    QVERIFY(!Button(1)->isVisible());
    QVERIFY(!Button(1)->isEnabled());
    QCOMPARE(Button(1)->text(), QString());
    QVERIFY(!form_->Timer1->isActive());
    QVERIFY(!form_->Timer2->isActive());
    // The start interval is not the one ScrollBar1 stands for: position 10 means 1001 ms, but the
    // bar sets the interval only when it is moved. Until then Timer1 keeps 2000 ms.
    QCOMPARE(form_->Timer1->interval(), 2000);
    QCOMPARE(form_->Timer2->interval(), 1000);
    QCOMPARE(W<QScrollBar>("ScrollBar1")->value(), 10);
    QCOMPARE(W<QScrollBar>("ScrollBar2")->value(), 1000);
}

// The tab stops in their order; Button1 only while it is shown and enabled.
static QStringList TabStops(bool withButton1) {
    QStringList stops = {"Edit1",      "Memo1",       "Memo2",   "StringGrid1", "Edit2",
                         "ScrollBar1", "StringGrid2", "Edit3",   "ScrollBar2",  "Button1",
                         "Edit4",      "Button2",     "Button3", "Button4"};
    if (!withButton1)
        stops.removeOne(QStringLiteral("Button1"));
    return stops;
}

void WindowTest::tabWalksEveryControl_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QStringList>("expected"); // the focus after each press, from Edit1
    auto row = [](const char* name, const char* state, bool backwards, bool withButton1) {
        QStringList stops = TabStops(withButton1);
        stops.append(stops.takeFirst()); // Tab: Memo1 ... Button4, then Edit1 again
        if (backwards) {
            // Before this line the list reads Memo1 ... Button4, Edit1. Reversed it is Edit1,
            // Button4 ... Memo1, and moving the first entry to the end gives the order in which
            // Shift+Tab reaches the controls.
            std::reverse(stops.begin(), stops.end()); // Shift+Tab: Button4 ... Memo1, Edit1
            stops.append(stops.takeFirst());
        }
        QTest::newRow(name) << QString::fromLatin1(state) << backwards << stops;
    };
    row("start-up, Tab", "start-up", false, false);
    row("start-up, Shift+Tab", "start-up", true, false);
    row("after a run, Tab", "run", false, true);
    row("after a run, Shift+Tab", "run", true, true);
    // An export leaves Button1 visible but disabled, and Tab passes over a disabled control, so it
    // is not among the expected stops.
    row("after an export, Tab", "export", false, false);
    row("while both timers tick, Tab", "ticking", false, true);
    row("while both timers tick, Shift+Tab", "ticking", true, true);
}

// Presses Tab or Shift+Tab once for each expected stop and records where the focus lands. The last
// press has to come back to Edit1. The box, the memo and the state of Timer2 are compared
// afterwards, so a key that did more than move the focus is caught.
void WindowTest::tabWalksEveryControl() {
    QFETCH(QString, state);
    QFETCH(bool, backwards);
    QFETCH(QStringList, expected);
    const bool ticking = state == QStringLiteral("ticking");
    // Position 1 means 101 ms for the browser and 1 ms for the replay. The bars are set before the
    // run because a run keeps the intervals it finds.
    if (ticking) { // the fastest browser and replay, so that ticks fall between the presses
        W<QScrollBar>("ScrollBar1")->setValue(1);
        W<QScrollBar>("ScrollBar2")->setValue(1);
    }
    if (state != QStringLiteral("start-up"))
        RunFrom("a1");
    if (state == QStringLiteral("export")) {
        QTest::mouseClick(Button(1), Qt::LeftButton);
        QVERIFY(Button(1)->isVisible() && !Button(1)->isEnabled());
    }
    const QString text = Edit(1)->text();
    const int lines = MemoLines().size();

    Edit(1)->setFocus();
    QStringList visited;
    for (int press = 0; press < expected.size(); ++press) {
        if (ticking) {
            // Remembers both positions and waits until each has changed, so at least one tick of
            // both timers falls before every press. A tick that took the focus would then show up
            // in the visited list.
            const std::int32_t step = State.ReplayStep;
            const std::int32_t tour = State.ShownSolution;
            QTRY_VERIFY(State.ReplayStep != step && State.ShownSolution != tour);
        }
        // Each press goes to whatever holds the focus at that moment, as a keyboard would send it,
        // and not to the control the list expects.
        QWidget* from = QApplication::focusWidget();
        QVERIFY(from != nullptr);
        if (backwards)
            QTest::keyClick(from, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(from, Qt::Key_Tab);
        visited << FocusName();
    }
    QCOMPARE(visited, expected);
    // Tab only moved the focus: the box and the results are as they were.
    QCOMPARE(Edit(1)->text(), text);
    QCOMPARE(MemoLines().size(), lines);
    // A run leaves the replay timer going and an export does not stop it. At start-up there has
    // been no run, so it has to be off.
    QCOMPARE(form_->Timer2->isActive(), state != QStringLiteral("start-up"));
}

// Takes a picture of each control with the focus and another after Tab has moved on, and demands a
// difference. Both timers are stopped first: a tick between the two pictures would change a grid
// and pass for a focus mark.
void WindowTest::everyControlShowsItsFocus() {
    RunFrom("a1");
    form_->SetTimerEnabled(knight::RunWindow::Timer::Timer1, false); // still pictures
    form_->SetTimerEnabled(knight::RunWindow::Timer::Timer2, false);
    Edit(1)->setFocus();
    QStringList seen;
    while (seen.size() < TabStops(true).size()) {
        QWidget* control = QApplication::focusWidget();
        QVERIFY(control != nullptr);
        seen << control->objectName();
        // Only the memos and the grids are scroll areas. For line edits, buttons and scroll bars
        // this is null, and the comparison of the inside is skipped.
        auto* area = qobject_cast<QAbstractScrollArea*>(control);
        const QImage focused = control->grab().toImage();
        const QImage focusedInside = area ? area->viewport()->grab().toImage() : QImage();
        QTest::keyClick(control, Qt::Key_Tab);
        QVERIFY(!control->hasFocus());
        QVERIFY2(control->grab().toImage() != focused,
                 qPrintable(control->objectName() + " looks the same with and without the focus"));
        // Memos and grids are marked on their frame only: a highlighted cell would look like a
        // square of a tour, and the text must not move.
        if (area)
            QVERIFY2(area->viewport()->grab().toImage() == focusedInside,
                     qPrintable(control->objectName() + " marks the focus inside"));
    }
    QCOMPARE(seen, TabStops(true));
}

// Expected results of one key on each bar from its start position. ScrollBar1 starts at 10 and
// steps by 1, so Right gives 11 and 1101 ms. ScrollBar2 starts at 1000, so Left gives 999 and 999
// ms. Home and End show the limits 1 and 5000.
void WindowTest::scrollBarsAnswerKeys_data() {
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("interval");
    QTest::newRow("browser, Right")
        << QStringLiteral("ScrollBar1") << int(Qt::Key_Right) << 11 << 1101;
    QTest::newRow("browser, Left") << QStringLiteral("ScrollBar1") << int(Qt::Key_Left) << 9 << 901;
    QTest::newRow("browser, Home") << QStringLiteral("ScrollBar1") << int(Qt::Key_Home) << 1 << 101;
    QTest::newRow("replay, Left") << QStringLiteral("ScrollBar2") << int(Qt::Key_Left) << 999
                                  << 999;
    QTest::newRow("replay, End") << QStringLiteral("ScrollBar2") << int(Qt::Key_End) << 5000
                                 << 5000;
}

void WindowTest::scrollBarsAnswerKeys() {
    QFETCH(QString, bar);
    QFETCH(int, key);
    QFETCH(int, position);
    QFETCH(int, interval);
    auto* scrollBar = form_->findChild<QScrollBar*>(bar);
    scrollBar->setFocus();
    QVERIFY(scrollBar->hasFocus());
    // Sent to the focused widget, so the test also fails if the bar handed its focus on to
    // something else.
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
    QCOMPARE(scrollBar->value(), position);
    QCOMPARE((bar == QStringLiteral("ScrollBar1") ? form_->Timer1 : form_->Timer2)->interval(),
             interval);
}

void WindowTest::accessibleNames_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("state"); // 0 start-up, 1 after a run from a1, 2 and the control clicked
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description"); // as assistive technology gets it
    QTest::addColumn<QString>("toolTip");
    // A description or tooltip left out of a row is expected to be empty, so a control that gains
    // one has to be given it here too.
    auto row = [](const char* tag, const char* control, int state, const char* name,
                  const char* description = "", const char* toolTip = "") {
        QTest::newRow(tag) << QString::fromLatin1(control) << state << QString::fromUtf8(name)
                           << QString::fromUtf8(description) << QString::fromUtf8(toolTip);
    };
    // The tooltips of the grids and the scroll bars describe them to assistive technology too.
    const char* const grid1 = "Найденные решения по очереди, в клетке — номер хода конём. "
                              "Скорость задаёт полоса над доской: влево — быстрее.";
    const char* const grid2 = "Повтор поиска ход за ходом, в клетке — номер хода конём. "
                              "Скорость задаёт полоса под доской: влево — быстрее.";
    const char* const bar1 = "Скорость показа решений: влево — быстрее, вправо — медленнее "
                             "(от 0,1 до 10 с на решение)";
    const char* const bar2 = "Скорость повтора поиска: влево — быстрее, вправо — медленнее "
                             "(от 1 мс до 5 с на ход)";
    row("Edit1", "Edit1", 0, "Начальное поле",
        "Буква от a до e и цифра от 1 до 5, например a1. Enter выводит все решения.");
    row("Memo1", "Memo1", 0, "Условие задачи");
    row("Memo2", "Memo2", 0, "Список решений",
        "По строке на каждое найденное решение, в конце — итоги поиска");
    row("StringGrid1", "StringGrid1", 0, "Показ решений", grid1, grid1);
    row("Edit2", "Edit2", 0, "Номер показанного решения");
    row("ScrollBar1", "ScrollBar1", 0, "Скорость показа решений", bar1, bar1);
    row("StringGrid2", "StringGrid2", 0, "Повтор поиска", grid2, grid2);
    row("Edit3", "Edit3", 0, "Ход повтора поиска",
        "Номер пробного хода поиска, показанного на нижней доске");
    row("ScrollBar2", "ScrollBar2", 0, "Скорость повтора поиска", bar2, bar2);
    row("Edit4", "Edit4", 0, "Ход показанного решения",
        "Номер пробного хода поиска, на котором найдено показанное решение");
    row("Button3", "Button3", 0, "Предыдущее решение");
    row("Button4", "Button4", 0, "Следующее решение");
    // Button1 and Button2 report their state in their captions, so their captions name them
    // and a screen reader hears each change.
    const char* const export1 = "Вывод всех пробных ходов поиска и всех решений в текстовый файл";
    row("Button1", "Button1", 1, "Вывести все ходы в файл", export1);
    row("Button1, after the export", "Button1", 2, "Ходы выведены в файл knight5a1pr_all", export1);
    row("Button2", "Button2", 0, "Стоп", "Остановка и пуск показа решений");
    row("Button2, pressed", "Button2", 2, "Пуск", "Остановка и пуск показа решений");
}

// Checks that a screen reader can name each cell as a square although both headers are hidden on
// screen. The column header gives the letter and the row header the digit: row 2, column 2 reads
// "c" and "3", so "c3".
void WindowTest::assistiveTechnologySeesAFrameAndReadsCellsAsSquares() {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_.get());
    QVERIFY(window != nullptr);
    QCOMPARE(window->role(), QAccessible::Window);

    RunFrom("a1");
    for (int n : {1, 2}) {
        QTableWidget* grid = Grid(n);
        QVERIFY(grid->horizontalHeader()->isHidden() && grid->verticalHeader()->isHidden());
        QAccessibleTableInterface* table =
            QAccessible::queryAccessibleInterface(grid)->tableInterface();
        QVERIFY(table != nullptr);
        // Grid row 0 is rank 5: the cell of c3 is row 2, column 2.
        for (const auto& [row, column, square] :
             {std::tuple{0, 0, "a5"}, std::tuple{2, 2, "c3"}, std::tuple{4, 4, "e1"}}) {
            QAccessibleTableCellInterface* cell = table->cellAt(row, column)->tableCellInterface();
            QVERIFY(cell != nullptr);
            const QList<QAccessibleInterface*> columnHeader = cell->columnHeaderCells();
            const QList<QAccessibleInterface*> rowHeader = cell->rowHeaderCells();
            QCOMPARE(columnHeader.size(), 1);
            QCOMPARE(rowHeader.size(), 1);
            // The name is built before the header interfaces are freed below, since their text
            // cannot be asked for afterwards.
            const QString name =
                columnHeader[0]->text(QAccessible::Name) + rowHeader[0]->text(QAccessible::Name);
            // Qt makes the header cells anew for each call and keeps them nowhere: given to its
            // cache, they can be freed.
            for (QAccessibleInterface* header : columnHeader + rowHeader)
                QAccessible::deleteAccessibleInterface(
                    QAccessible::registerAccessibleInterface(header));
            // Compared only after the headers are freed: QCOMPARE returns from the test when it
            // fails, and an earlier comparison would leave them behind.
            QCOMPARE(name, QString::fromLatin1(square));
        }
    }
}

// Brings the form into the row's state and then asks the accessibility interface, not the widget,
// for name and description. The tooltip is read from the widget, since it is what the user sees on
// hovering.
void WindowTest::accessibleNames() {
    QFETCH(QString, control);
    QFETCH(int, state);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, toolTip);
    // The states build on each other: 1 makes a run, and 2 makes the same run and then clicks the
    // control. A click on Button1 exports the moves, and one on Button2 stops the browser; both
    // change the caption that serves as the name.
    if (state > 0)
        RunFrom("a1");
    QWidget* w = form_->findChild<QWidget*>(control);
    QVERIFY(w != nullptr);
    if (state > 1)
        QTest::mouseClick(w, Qt::LeftButton);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), description);
    QCOMPARE(w->toolTip(), toolTip);
}

// Each row is one key press: the text before, the caret, a possible selection, the key with the
// text it types, and the text that must be left.
void WindowTest::keyFilter_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret"); // -1: at the end
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("after");
    const int none = Qt::NoModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    // Key and text are given separately because the same character can come from different keys,
    // and the filter has to tell them apart.
    auto row = [](const char* name, const char* before, int caret, bool sel, int key,
                  const QString& text, int mods, const char* after) {
        QTest::newRow(name) << QString::fromUtf8(before) << caret << sel << key << text << mods
                            << QString::fromUtf8(after);
    };
    // Letters a..e only into an empty box.
    row("a into empty", "", -1, false, Qt::Key_A, "a", none, "a");
    row("e into empty", "", -1, false, Qt::Key_E, "e", none, "e");
    row("f into empty", "", -1, false, Qt::Key_F, "f", none, "");
    row("capital A", "", -1, false, Qt::Key_A, "A", shift, "");
    row("b onto a", "a", -1, false, Qt::Key_B, "b", none, "a");
    // The box still holds one character when the key arrives. The letter is refused even though it
    // would replace the selection and leave a single letter.
    row("b onto selected a", "a", -1, true, Qt::Key_B, "b", none, "a");
    // Digits 1..5 only after one character.
    row("1 into empty", "", -1, false, Qt::Key_1, "1", none, "");
    row("3 after a", "a", -1, false, Qt::Key_3, "3", none, "a3");
    row("5 after e", "e", -1, false, Qt::Key_5, "5", none, "e5");
    row("0 after a", "a", -1, false, Qt::Key_0, "0", none, "a");
    row("6 after a", "a", -1, false, Qt::Key_6, "6", none, "a");
    // The rule for digits looks at how many characters are there and not at the caret, so a 2
    // typed in front of "a" is let through and gives "2a".
    row("digit before the letter", "a", 0, false, Qt::Key_2, "2", none, "2a");
    row("third character", "a1", -1, false, Qt::Key_2, "2", none, "a1");
    row("third onto selected text", "a1", -1, true, Qt::Key_B, "b", none, "a1");
    // Everything else typed is discarded.
    row("0 into empty", "", -1, false, Qt::Key_0, "0", none, "");
    row("6 into empty", "", -1, false, Qt::Key_6, "6", none, "");
    row("space", "", -1, false, Qt::Key_Space, " ", none, "");
    row("slash after a", "a", -1, false, Qt::Key_Slash, "/", none, "a");
    row("at sign", "", -1, false, Qt::Key_At, "@", shift, "");
    row("tilde", "", -1, false, Qt::Key_AsciiTilde, "~", shift, "");
    row("Cyrillic a", "", -1, false, 0x0430, QString(QChar(0x0430)), none, "");
    row("e acute", "", -1, false, Qt::Key_Eacute, QString(QChar(0x00E9)), none, "");
    // A Ctrl chord carries a control character as its text, numbered by the letter's place in the
    // alphabet: V is the 22nd letter, which is 0x16, A is 0x01 and H is 0x08.
    row("Ctrl+V paste key", "a", -1, false, Qt::Key_V, "\x16", ctrl, "a");
    row("Ctrl+A", "a1", -1, false, Qt::Key_A, "\x01", ctrl, "a1");
    // Ctrl+H types the same character as Backspace, 0x08, but must leave the text alone while the
    // Backspace key deletes. The character by itself is therefore not enough to decide.
    row("Ctrl+H", "a1", -1, false, Qt::Key_H, "\x08", ctrl, "a1");
    row("Escape", "a", -1, false, Qt::Key_Escape, "\x1b", none, "a");
    // Backspace always passes; keys that type nothing keep their effect.
    row("Backspace", "a1", -1, false, Qt::Key_Backspace, "\x08", none, "a");
    row("Backspace on empty", "", -1, false, Qt::Key_Backspace, "\x08", none, "");
    // Delete carries a character too, 0x7f, yet it must still work: at caret 0 it takes the "a"
    // and leaves "1".
    row("Delete", "a1", 0, false, Qt::Key_Delete, "\x7f", none, "1");
    row("Left then digit", "a", -1, false, Qt::Key_Left, "", none, "a");
}

// Applies one row to the box. The memo shows whether the form saw a change: "3 after a" gives "a3"
// and an empty memo, while "6 after a" leaves both the text and the marker.
void WindowTest::keyFilter() {
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(bool, selectAll);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(QString, after);

    // Has to come before the marker line is added: setting the text is itself a change and clears
    // the memo.
    Edit(1)->setText(before);
    if (caret >= 0)
        Edit(1)->setCursorPosition(caret);
    if (selectAll)
        Edit(1)->selectAll();
    form_->AddMemo2Line("marker"); // cleared only by a reset, that is, by a change of the text

    // sendKeyEvent takes the text as given in the row. keyClick would work the text out from the
    // key and could not produce the Cyrillic or the control-character rows.
    QTest::sendKeyEvent(QTest::Click, Edit(1), static_cast<Qt::Key>(key), text,
                        Qt::KeyboardModifiers(modifiers));
    QCOMPARE(Edit(1)->text(), after);
    QCOMPARE(MemoLines().isEmpty(), after != before);
    QVERIFY(errors_.isEmpty());
}

void WindowTest::enterRunsOnlyWithTwoCharacters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("runs");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("one letter") << QStringLiteral("a") << false;
    QTest::newRow("square") << QStringLiteral("c3") << true;
}

// Enter must do nothing for fewer than two characters and a full run for a square, and in either
// case the focus stays in the box.
void WindowTest::enterRunsOnlyWithTwoCharacters() {
    QFETCH(QString, text);
    QFETCH(bool, runs);
    Type(text);
    W<QPushButton>("Button4")->setFocus();
    Edit(1)->setFocus();
    // Added after the typing, which would have cleared it. If Enter does nothing, this one line is
    // still there; if it runs, the reset takes it away.
    form_->AddMemo2Line("marker");
    PressEnter();
    QVERIFY(Edit(1)->hasFocus());
    // A relative name, looked up in the current directory, which is the scratch directory of this
    // test.
    QCOMPARE(std::filesystem::exists("knight5c3pr.htm"), runs);
    // From c3 there are 64 tours, one line each, and 3 summary lines, so 67. A marker that
    // survived the reset would make it 68.
    QCOMPARE(MemoLines().size(), runs ? 64 + 3 : 1);
    if (runs) { // Enter again: a whole new run after a reset, the same results
        const QStringList first = MemoLines();
        PressEnter();
        QCOMPARE(MemoLines(), first);
    }
}

void WindowTest::afterRunState_data() {
    QTest::addColumn<QString>("square");
    QTest::addColumn<int>("tours");
    QTest::newRow("a5") << QStringLiteral("a5") << 304;
    // No tour can start here. A knight changes colour with each move, so 25 squares in a row need
    // 13 of the starting colour and 12 of the other. Taking a as 1, a1 has the even sum 2, as 13
    // squares do; a2 has the odd sum 3, and only 12 squares share that.
    QTest::newRow("a2 without tours") << QStringLiteral("a2") << 0;
}

// Checks everything a finished run leaves behind: the memo, the export button, both timers, the
// browser's caption and the cursor. The row without tours covers the other wording and the idle
// browser.
void WindowTest::afterRunState() {
    QFETCH(QString, square);
    QFETCH(int, tours);
    Button(1)->setEnabled(false); // as an export leaves it
    RunFrom(square);
    const QStringList lines = MemoLines();
    QCOMPARE(lines.size(), tours + 3);
    if (tours > 0)
        QCOMPARE(lines.first(),
                 QStringLiteral("a5  c4  e5  d3  e1  c2  d4  e2  c1  a2  b4  d5  e3  d1  "
                                "b2  a4  c5  e4  c3  b5  a3  b1  d2  b3  a1   решение   1 "));
    QCOMPARE(lines.at(tours),
             QStringLiteral("Сделано пробных ходов конём %1").arg(State.StepCount));
    QCOMPARE(lines.at(tours + 1), tours ? QStringLiteral("Найдено решений %1").arg(tours)
                                        : QStringLiteral("Решений нет"));
    QCOMPARE(lines.at(tours + 2),
             QStringLiteral("Результат выведен в файл knight5%1pr.htm").arg(square));
    QVERIFY(Button(1)->isVisible());
    QVERIFY(Button(1)->isEnabled());
    QCOMPARE(Button(1)->text(), QStringLiteral("Вывести все ходы в файл"));
    // The browser has something to show only when there are tours. The replay runs in both cases,
    // because a search without tours still made steps.
    QCOMPARE(form_->Timer1->isActive(), tours > 0);
    QVERIFY(form_->Timer2->isActive());
    QCOMPARE(Button(2)->text(), QStringLiteral("Стоп"));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr); // the busy cursor is gone
}

// Fills all outputs by a run, one browser step and one replay step, then deletes one character and
// expects the form as it was before the run.
void WindowTest::editAfterRunResetsEverything() {
    RunFrom("a1");
    // Calling the slots directly puts text into the fields at once. Without this step the later
    // checks for empty fields could pass because nothing had been shown yet.
    form_->Button4Click();
    form_->Timer2Timer();
    QVERIFY(!Edit(2)->text().isEmpty() && !Edit(3)->text().isEmpty());

    QTest::keyClick(Edit(1), Qt::Key_Backspace);
    QCOMPARE(Edit(1)->text(), QStringLiteral("a"));
    QVERIFY(Memo2()->toPlainText().isEmpty());
    // A grid reads from rank 5 down to rank 1 with " / " between the ranks, each from a to e, and
    // a dot marks an empty cell.
    QCOMPARE(GridText(1),
             QStringLiteral(". . . . . / . . . . . / . . . . . / . . . . . / . . . . ."));
    QCOMPARE(GridText(2), GridText(1));
    for (int n : {2, 3, 4})
        QCOMPARE(Edit(n)->text(), QString());
    QVERIFY(!form_->Timer1->isActive());
    QVERIFY(!form_->Timer2->isActive());
    QVERIFY(Button(1)->isHidden());
    QCOMPARE(Button(1)->text(), QString());
    QCOMPARE(Button(2)->text(), QStringLiteral("Стоп"));
    QCOMPARE(State.SolutionCount, 0);
    QCOMPARE(State.StepCount, 0);
    QCOMPARE(State.ShownSolution, 0);
    QCOMPARE(State.ReplayStep, 0);
    // A reset clears the window and the state but leaves the result file of the run on disk.
    QVERIFY(std::filesystem::exists("knight5a1pr.htm"));

    Type("1"); // the digit again brings nothing back before Enter
    QVERIFY(Memo2()->toPlainText().isEmpty());
    QVERIFY(Button(1)->isHidden());
}

void WindowTest::errorsAreReportedAndNothingIsWritten_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("removeDirectory");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("pasted path") << QStringLiteral("a1/../x") << false << QStringLiteral("a1/../x");
    QTest::newRow("pasted capital") << QStringLiteral("A1") << false << QStringLiteral("от a до e");
    // What is refused shows as plain ASCII: a right-to-left override cannot turn the message
    // round, and markup stays text in the message box.
    QTest::newRow("pasted right-to-left override")
        << QStringLiteral("\u202Ea1") << false << QStringLiteral("«<U+202E>a1»");
    // Only the opening bracket is turned into its code: "<b>a1</b>" becomes
    // "<U+003C>b>a1<U+003C>/b>", which no longer contains a tag.
    QTest::newRow("pasted markup")
        << QStringLiteral("<b>a1</b>") << false << QStringLiteral("«<U+003C>b>a1<U+003C>/b>»");
    // The square itself is valid, so the search can start and the missing directory is the only
    // reason to fail.
    QTest::newRow("unwritable directory")
        << QStringLiteral("a1") << true
        << QStringLiteral("knight5a1pr.htm: текущий каталог удалён");
}

// Puts text into the box the way a paste does, presses Enter and expects exactly one message, no
// new file and a form that looks as if nothing had run.
void WindowTest::errorsAreReportedAndNothingIsWritten() {
    QFETCH(QString, pasted);
    QFETCH(bool, removeDirectory);
    QFETCH(QString, mentions);
    // With this directory present, "a1/../x" put into the file name would give
    // knight5a1/../xpr.htm, a path that can be created. The text must therefore be refused by a
    // check, and not by chance because a folder is missing.
    std::filesystem::create_directory("knight5a1");
    // Removes the directory the process is working in. On Linux this is allowed, and creating a
    // file there then fails.
    if (removeDirectory)
        std::filesystem::remove_all(dir_->Path());
    Edit(1)->setFocus();
    Edit(1)->setText(pasted); // a paste changes the text without any key
    PressEnter();
    QCOMPARE(errors_.size(), 1);
    QVERIFY2(errors_.first().contains(mentions), qPrintable(errors_.first()));
    QVERIFY(!Qt::mightBeRichText(errors_.first())); // how the standard report decides
    // The directory made above has to be the only entry, so neither a result file nor a leftover
    // was written. When the directory has been removed there is nothing to list.
    if (!removeDirectory)
        QCOMPARE(dir_->Entries(), std::vector<std::string>{"knight5a1"});
    QVERIFY(Memo2()->toPlainText().isEmpty());
    QVERIFY(Button(1)->isHidden());
    QVERIFY(!form_->Timer2->isActive());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

// The board after the first tour from a1, in the layout of GridText: the last group is rank 1 and
// starts with move 1 on a1. Move 2 is in the third group, second place, so b3; move 3 is on c5 and
// move 25 on a5.
static const char* const FirstTourFromA1 =
    "25 18 3 12 23 / 8 13 24 17 4 / 19 2 7 22 11 / 14 9 20 5 16 / 1 6 15 10 21";

// Steps the browser back and forth over the ends of the list with the two arrow buttons and
// compares number, step and board each time.
void WindowTest::browserShowsToursFromA1() {
    RunFrom("a1");
    QTest::mouseClick(Button(3), Qt::LeftButton); // back from "none shown" wraps to the last
    QCOMPARE(Edit(2)->text(), QStringLiteral("Решение  304"));
    // SolutionSteps is counted from 1 like the tours: entry 304 belongs to the last tour and holds
    // the search step at which it was found.
    QCOMPARE(Edit(4)->text(), QStringLiteral("Ход  %1").arg(State.SolutionSteps[304]));
    QTest::mouseClick(Button(4), Qt::LeftButton); // and forward from the last to the first
    QCOMPARE(Edit(2)->text(), QStringLiteral("Решение  1"));
    QCOMPARE(Edit(4)->text(), QStringLiteral("Ход  %1").arg(State.SolutionSteps[1]));
    QCOMPARE(GridText(1), QString::fromLatin1(FirstTourFromA1));
    QTest::mouseClick(Button(3), Qt::LeftButton);
    QCOMPARE(Edit(2)->text(), QStringLiteral("Решение  304"));
    // The last tour, a1 c2 b4 a2 c1 e2 d4 b5 a3 b1 d2 e4 c3 d5 e3 d1 b2 a4 c5 b3 a5 c4 e5 d3 e1,
    // drawn over the first: every cell is rewritten.
    QCOMPARE(GridText(1),
             QStringLiteral("21 8 19 14 23 / 18 3 22 7 12 / 9 20 13 24 15 / 4 17 2 11 6 / "
                            "1 10 5 16 25"));
    QCOMPARE(State.ReplayStep, 0); // the browser never moves the replay
}

void WindowTest::browserStepsByItselfAtTheChosenSpeed() {
    // Without this move the timer would keep its 2000 ms from the start, and two tours would take
    // about 4 seconds of waiting.
    W<QScrollBar>("ScrollBar1")->setValue(1); // 101 ms
    RunFrom("a1");
    // QTRY_COMPARE keeps the event loop running while it waits, which lets the real timer fire. No
    // slot is called by hand in this test.
    QTRY_COMPARE(Edit(2)->text(), QStringLiteral("Решение  1"));
    QCOMPARE(GridText(1), QString::fromLatin1(FirstTourFromA1));
    QTRY_COMPARE(Edit(2)->text(), QStringLiteral("Решение  2"));
}

// Covers 0, 1 and 2 presses of Button2 with no run, with tours and without tours. The caption
// "Стоп" alone does not mean that the timer runs: it is also shown before any run and after a run
// without tours.
void WindowTest::button2CaptionAndTimer_data() {
    QTest::addColumn<QString>("square"); // empty: no run before the presses
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("stepping");
    QTest::newRow("no run") << QString() << 0 << QStringLiteral("Стоп") << false;
    QTest::newRow("no run, pressed") << QString() << 1 << QStringLiteral("Пуск") << false;
    // The second press starts the timer even though there is nothing to show. Its ticks then have
    // to leave the field and the board empty, which the test checks with a tick of its own.
    QTest::newRow("no run, pressed twice") << QString() << 2 << QStringLiteral("Стоп") << true;
    QTest::newRow("tours") << QStringLiteral("a1") << 0 << QStringLiteral("Стоп") << true;
    QTest::newRow("tours, pressed") << QStringLiteral("a1") << 1 << QStringLiteral("Пуск") << false;
    QTest::newRow("tours, pressed twice")
        << QStringLiteral("a1") << 2 << QStringLiteral("Стоп") << true;
    QTest::newRow("no tours") << QStringLiteral("a2") << 0 << QStringLiteral("Стоп") << false;
    QTest::newRow("no tours, pressed")
        << QStringLiteral("a2") << 1 << QStringLiteral("Пуск") << false;
    QTest::newRow("no tours, pressed twice")
        << QStringLiteral("a2") << 2 << QStringLiteral("Стоп") << true;
}

void WindowTest::button2CaptionAndTimer() {
    QFETCH(QString, square);
    QFETCH(int, presses);
    QFETCH(QString, caption);
    QFETCH(bool, stepping);
    if (!square.isEmpty())
        RunFrom(square);
    for (int i = 0; i < presses; ++i)
        QTest::mouseClick(Button(2), Qt::LeftButton);
    QCOMPARE(Button(2)->text(), caption);
    QCOMPARE(form_->Timer1->isActive(), stepping);
    // Left out for a1, where a tick would rightly show a tour.
    if (square != QStringLiteral("a1")) { // without tours a tick shows nothing
        form_->Timer1Timer();
        QCOMPARE(Edit(2)->text(), QString());
        QCOMPARE(GridText(1),
                 QStringLiteral(". . . . . / . . . . . / . . . . . / . . . . . / . . . . ."));
    }
}

// The timer and the arrow buttons move the same position. One tick shows tour 1, two clicks while
// stopped lead to 3, and after the restart the next tick has to show 4, not 2.
void WindowTest::steppingResumesFromATourReachedByHand() {
    RunFrom("a1");
    form_->Timer1Timer();
    QTest::mouseClick(Button(2), Qt::LeftButton);
    QVERIFY(!form_->Timer1->isActive());
    QTest::mouseClick(Button(4), Qt::LeftButton);
    QTest::mouseClick(Button(4), Qt::LeftButton);
    QCOMPARE(Edit(2)->text(), QStringLiteral("Решение  3"));
    QTest::mouseClick(Button(2), Qt::LeftButton);
    QCOMPARE(Button(2)->text(), QStringLiteral("Стоп"));
    QVERIFY(form_->Timer1->isActive());
    form_->Timer1Timer();
    QCOMPARE(Edit(2)->text(), QStringLiteral("Решение  4"));
}

// The browser's interval is the position times 100 plus 1 ms: 1 gives 101, 10 gives 1001 and 100
// gives 10001. For the replay the position is the interval itself.
void WindowTest::scrollBarsSetIntervals_data() {
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("interval");
    QTest::newRow("browser fastest") << QStringLiteral("ScrollBar1") << 1 << 101;
    QTest::newRow("browser start position") << QStringLiteral("ScrollBar1") << 10 << 1001;
    QTest::newRow("browser slowest") << QStringLiteral("ScrollBar1") << 100 << 10001;
    QTest::newRow("replay fastest") << QStringLiteral("ScrollBar2") << 1 << 1;
    QTest::newRow("replay start position") << QStringLiteral("ScrollBar2") << 1000 << 1000;
    QTest::newRow("replay slowest") << QStringLiteral("ScrollBar2") << 5000 << 5000;
}

void WindowTest::scrollBarsSetIntervals() {
    QFETCH(QString, bar);
    QFETCH(int, position);
    QFETCH(int, interval);
    auto* scrollBar = form_->findChild<QScrollBar*>(bar);
    QTimer* timer = bar == QStringLiteral("ScrollBar1") ? form_->Timer1 : form_->Timer2;
    // A bar reports a change only when its value differs. ScrollBar1 already stands at 10, so
    // setting 10 at once would leave the interval at 2000 ms. For position 1 the detour goes over
    // 2.
    scrollBar->setValue(position == 1 ? 2 : 1); // a move away first, so that the move counts
    scrollBar->setValue(position);
    QCOMPARE(timer->interval(), interval);
    // Typing the square resets the form and the run starts the timers again; neither may bring
    // back the start interval.
    RunFrom("a1"); // runs and resets keep the interval
    QCOMPARE(timer->interval(), interval);
}

// Follows the replay tick by tick at three places: the first steps, the step that completes the
// first tour with the retreat after it, and the end of the search, where it begins again at step
// 1.
void WindowTest::replayFromA1() {
    RunFrom("a1");
    const QString empty =
        QStringLiteral(". . . . . / . . . . . / . . . . . / . . . . . / . . . . .");
    form_->Timer2Timer();
    QCOMPARE(Edit(3)->text(), QStringLiteral("Ход 1"));
    QCOMPARE(GridText(2),
             QStringLiteral(". . . . . / . . . . . / . . . . . / . . . . . / 1 . . . ."));
    form_->Timer2Timer();
    QCOMPARE(GridText(2),
             QStringLiteral(". . . . . / . . . . . / . 2 . . . / . . . . . / 1 . . . ."));
    form_->Timer2Timer();
    QCOMPARE(Edit(3)->text(), QStringLiteral("Ход 3"));
    QCOMPARE(GridText(2),
             QStringLiteral(". . 3 . . / . . . . . / . 2 . . . / . . . . . / 1 . . . ."));

    // ReplayStep is the step shown last, and a tick shows the one after it. Setting it to one less
    // than the step of tour 1 makes the next tick show the finished board, without playing all the
    // steps before it.
    State.ReplayStep = State.SolutionSteps[1] - 1;
    form_->Timer2Timer();
    QCOMPARE(GridText(2), QString::fromLatin1(FirstTourFromA1));
    form_->Timer2Timer(); // the retreat from the 25th square
    // A retreat is a step of its own that clears one square. The text "25 " occurs once in the
    // tour, on a5, so the replacement empties just that cell.
    QCOMPARE(
        GridText(2),
        QString::fromLatin1(FirstTourFromA1).replace(QStringLiteral("25 "), QStringLiteral(". ")));

    // The next tick shows step StepCount - 1, where only the start square is left. The one after
    // it, the last step, takes that away too and leaves an empty board; then the replay wraps to
    // step 1.
    State.ReplayStep = State.StepCount - 2;
    form_->Timer2Timer();
    QCOMPARE(GridText(2),
             QStringLiteral(". . . . . / . . . . . / . . . . . / . . . . . / 1 . . . ."));
    form_->Timer2Timer();
    QCOMPARE(Edit(3)->text(), QStringLiteral("Ход %1").arg(State.StepCount));
    QCOMPARE(GridText(2), empty);
    form_->Timer2Timer();
    QCOMPARE(Edit(3)->text(), QStringLiteral("Ход 1"));

    // The browser's buttons leave the replay alone.
    for (int b : {2, 3, 4})
        QTest::mouseClick(Button(b), Qt::LeftButton);
    QCOMPARE(State.ReplayStep, 1);
}

namespace {

// The grid as GridText reads it, worked out from the step history: move m on its square.
QString ExpectedGrid(std::int32_t s) {
    QStringList rows;
    // Rank 5 comes first, as on the screen, so the rows line up with those of GridText.
    for (int row = knight::BoardSize; row >= 1; --row) {
        QStringList cells;
        for (int col = 1; col <= knight::BoardSize; ++col) {
            QString cell = QStringLiteral(".");
            // Tries all 25 moves for each cell and reads the history, not the widget, so the two
            // can be compared. A move not on the board at step s must come back as a square
            // outside 1 to 5, so that it matches no cell and the dot stays.
            for (int m = 1; m <= knight::SquareCount; ++m) {
                const knight::Square at = State.StepHistory.At(s, m);
                if (at.col == col && at.row == row)
                    cell = QString::number(m);
            }
            cells << cell;
        }
        rows << cells.join(QLatin1Char(' '));
    }
    return rows.join(QStringLiteral(" / "));
}

// Counts the paint events of a widget.
class PaintCount : public QObject {
public:
    // Qt drops the filter by itself when this object is destroyed, so a counter can be a local
    // variable that goes before the widget.
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    // Only looks on: returning false hands the event to the widget, while true would swallow it
    // and nothing would be painted.
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

} // namespace

// At 1 ms a step the window paints at the screen's pace, yet the replay's grid and step field
// hold each step at the tick that shows it, and the last step shown reaches the screen.
void WindowTest::aFastReplayHoldsEachStepAtItsTick() {
    RunFrom("a1");
    W<QScrollBar>("ScrollBar2")->setValue(1);
    int ticks = 0;
    QStringList wrong;
    // Runs inside each tick, so it sees the grid and the field exactly when the step is announced.
    // It holds local variables by reference and stays connected until the form is destroyed, so no
    // tick may come after this method has ended.
    connect(form_.get(), &TForm1::replayStepShown, this, [&](std::int32_t s) {
        ++ticks;
        if (GridText(2) != ExpectedGrid(s) || Edit(3)->text() != QStringLiteral("Ход %1").arg(s))
            wrong << QString::number(s);
    });
    // Watches the viewport because a table receives the paint events for its cells there and not
    // on its frame.
    const PaintCount grid(Grid(2)->viewport());
    form_->Timer2->start();
    // 300 steps need about 0.3 seconds at 1 ms each; the 20 seconds leave room for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 300, 20000);
    form_->Timer2->stop();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 10).join(QLatin1Char(' '))));
    QVERIFY(grid.paints > 0);

    // A step shown within a frame of the last paint is held back, not dropped.
    for (int i = 0; i < 2; ++i) {
        // The timer is stopped, so no later step can cause the paint: it has to come from this
        // one. The second pass follows soon after a paint, which is when a step is held back.
        const int before = grid.paints;
        form_->Timer2Timer();
        QTRY_VERIFY(grid.paints > before);
    }
}

// A search without tours still has steps to replay, while the browser has nothing to do and its
// buttons must not move it off 0.
void WindowTest::replayWithoutToursWhileBrowserIdles() {
    W<QScrollBar>("ScrollBar2")->setValue(1);
    RunFrom("a2");
    // Waits for real ticks at 1 ms. More than 3 steps show that the replay goes on by itself and
    // is not stuck after the first.
    QTRY_VERIFY(State.ReplayStep > 3);
    QVERIFY(Edit(3)->text().startsWith(QStringLiteral("Ход ")));
    QVERIFY(!form_->Timer1->isActive());
    QTest::mouseClick(Button(4), Qt::LeftButton);
    QCOMPARE(Edit(2)->text(), QString());
    QCOMPARE(State.ShownSolution, 0);
}

// Deletes a character while both boards show something, then runs again. The reset stops the
// timers and clears the boards, and the new run has to start from the beginning.
void WindowTest::editDuringSteppingAndReplayStopsBoth() {
    RunFrom("a1");
    form_->Timer1Timer();
    form_->Timer2Timer();
    QTest::mouseClick(Button(2), Qt::LeftButton); // "Пуск" now, and it must stay so
    QTest::keyClick(Edit(1), Qt::Key_Backspace);
    const QString empty =
        QStringLiteral(". . . . . / . . . . . / . . . . . / . . . . . / . . . . .");
    QCOMPARE(GridText(1), empty);
    QCOMPARE(GridText(2), empty);
    for (int n : {2, 3, 4})
        QCOMPARE(Edit(n)->text(), QString());
    QVERIFY(!form_->Timer1->isActive());
    QVERIFY(!form_->Timer2->isActive());
    // The reset does not touch this caption: it stays as the user left it, here "Пуск". It is the
    // next run that sets it back to "Стоп" and starts the browser.
    QCOMPARE(Button(2)->text(), QStringLiteral("Пуск"));

    // Backspace left "a" in the box, so the digit makes it "a1" again.
    Type("1");
    PressEnter(); // the next run starts both again, the replay from step 1
    QVERIFY(form_->Timer1->isActive() && form_->Timer2->isActive());
    QCOMPARE(Button(2)->text(), QStringLiteral("Стоп"));
    form_->Timer2Timer();
    QCOMPARE(Edit(3)->text(), QStringLiteral("Ход 1"));
}

// Exports three times from c3: into a free name, onto a file that is already there, and into a
// directory that is gone. The first two outcomes are told in the caption, the third as an error.
void WindowTest::button1ExportsOnceAndReportsErrors() {
    RunFrom("c3");
    QTest::mouseClick(Button(1), Qt::LeftButton);
    QVERIFY(errors_.isEmpty());
    QCOMPARE(Button(1)->text(), QStringLiteral("Ходы выведены в файл knight5c3pr_all"));
    QVERIFY(!Button(1)->isEnabled());
    QVERIFY(std::filesystem::exists("knight5c3pr_all"));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

    PressEnter(); // a new run enables the button again; the file is still there
    QVERIFY(Button(1)->isEnabled());
    // The existing file is reported in the caption and not through errors_. The count of exactly 1
    // at the end of the test relies on that.
    QTest::mouseClick(Button(1), Qt::LeftButton);
    QCOMPARE(Button(1)->text(), QStringLiteral("Файл knight5c3pr_all уже существует"));
    QVERIFY(!Button(1)->isEnabled());

    // A directory that vanished under the program: the standard error report, and the button
    // stays as it was, ready for another try.
    std::filesystem::remove("knight5c3pr_all");
    // The run has to come before the directory is removed, because it writes its own result file
    // there and would fail itself.
    PressEnter();
    std::filesystem::remove_all(dir_->Path());
    QTest::mouseClick(Button(1), Qt::LeftButton);
    QCOMPARE(errors_.size(), 1);
    // Only the beginning is compared; the reason after the colon is left open.
    QVERIFY2(
        errors_.first().startsWith(QStringLiteral("Не удалось создать файл knight5c3pr_all: ")),
        qPrintable(errors_.first()));
    QCOMPARE(Button(1)->text(), QStringLiteral("Вывести все ходы в файл"));
    QVERIFY(Button(1)->isEnabled());
}

void WindowTest::refusedMemoryEndsTheRunWithAnError() {
    // Its own ctest entry runs it alone under `ulimit -v`, room for the window but not for the
    // step store; with the memory there, there is nothing to see.
    rlimit space{};
    // RLIMIT_AS is the limit that ulimit -v sets. With no limit the run would simply succeed, so
    // the test is skipped and not failed.
    if (::getrlimit(RLIMIT_AS, &space) != 0 || space.rlim_cur == RLIM_INFINITY)
        QSKIP("no limit on the address space");

    // The text is set directly and Enter pressed, since RunFrom would count the expected message
    // as a failure.
    Edit(1)->setText(QStringLiteral("a1"));
    PressEnter();
    QCOMPARE(errors_, QStringList{QStringLiteral(
                          "Не хватает памяти: система не дала памяти для записи шагов поиска")});
    // The refusal has to come before any file is created, so the scratch directory is still empty.
    QVERIFY(dir_->Entries().empty());
    QVERIFY(Memo2()->toPlainText().isEmpty());
    QVERIFY(Button(1)->isHidden());
    QVERIFY(!form_->Timer1->isActive());
    // The window goes on: a start square typed again is refused the same way, not a crash.
    PressEnter();
    QCOMPARE(errors_.size(), 2);
}

// Makes the main function, which creates the QApplication and runs the test slots. The moc output
// is included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
