// The search overview beside the main window: opened by F2 after a run, driving the replay by
// click and drag, following its ticks, zoomed and panned by the mouse, emptied by a reset, and
// saved as PNG or SVG without replacing a file unasked, and any replay's run read through the
// replay alone. Runs on Qt's offscreen platform.
#include "companions.h"
#include "engine/runstate.h"
#include "lessonreplay.h"
#include "overviewpicture.h"
#include "overviewplot.h"
#include "overviewwindow.h"
#include "run/searchrun.h"
#include "support/filesizelimit.h"
#include "support/formdriver.h"
#include "support/pathcount.h"
#include "support/workdir.h"
#include "system/system.h"
#include "tform1.h"

#include <QAction>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QToolTip>
#include <QWheelEvent>
#include <QXmlStreamReader>
#include <QtTest>

#include <cerrno>
#include <cmath>
#include <memory>

using knight::ShapeView;
using knight::State;

class OverviewTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<knight::testing::ScopedWorkDir> dir_;
    std::unique_ptr<TForm1> form_;
    Companions* companions_ = nullptr; // owned by the form
    QStringList errors_;

    QLineEdit* Edit(int n) { return form_->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(n)); }
    void RunFrom(const QString& square) {
        knight::testing::TypeSquareAndEnter(Edit(1), square);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
    }
    OverviewWindow* Overview() {
        return form_->findChild<OverviewWindow*>(QString(), Qt::FindDirectChildrenOnly);
    }
    // F2 in the main window, then the overview it opened, shown and ready.
    OverviewWindow* PressF2() {
        form_->activateWindow();
        if (!QTest::qWaitForWindowActive(form_.get()))
            return nullptr;
        QTest::keyClick(Edit(1), Qt::Key_F2);
        OverviewWindow* w = Overview();
        if (w != nullptr && !QTest::qWaitForWindowExposed(w))
            return nullptr;
        return w;
    }
    OverviewPlot* Plot() { return Overview()->Plot(); }
    QPoint At(int column, int y = -1) {
        const QRect area = Plot()->PlotArea();
        return {area.left() + column, y < 0 ? area.center().y() : y};
    }
    void Wheel(int column, int angle, bool sideways = false) {
        const QPointF pos = At(column);
        const QPoint delta = sideways ? QPoint(angle, 0) : QPoint(0, angle);
        QWheelEvent event(pos, Plot()->mapToGlobal(pos), QPoint(), delta, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Plot(), &event);
    }
    // The pointer moved over column c without a button: QTest's own move does not reach a
    // widget then on the offscreen platform.
    void Hover(int column) {
        const QPointF pos = At(column);
        QMouseEvent event(QEvent::MouseMove, pos, Plot()->mapToGlobal(pos), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Plot(), &event);
    }
    // How many pixels of the picture, as on screen, have this colour in column c of the plot.
    int PixelsOfColour(int column, const QColor& colour) {
        const QImage image = Plot()->grab().toImage();
        const QRect area = Plot()->PlotArea();
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            n += image.pixelColor(area.left() + column, y) == colour ? 1 : 0;
        return n;
    }

private slots:
    void init() {
        dir_ = std::make_unique<knight::testing::ScopedWorkDir>();
        form_ = std::make_unique<TForm1>();
        companions_ = &Wire(*form_);
        knight::ResetAll(*form_); // the run state is process-wide: start each test from zero
        emit form_->resultsChanged();
        errors_.clear();
        form_->SetErrorReport([this](const QString& m) { errors_ << m; });
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        Edit(1)->setFocus();
    }
    void cleanup() {
        form_.reset();
        dir_.reset();
    }

    void f2OpensTheOverviewOnlyAfterARun();
    void titleNamesTheSquareAndTheCounts_data();
    void titleNamesTheSquareAndTheCounts();
    void clickShowsTheStepOfItsColumnPaused_data();
    void clickShowsTheStepOfItsColumnPaused();
    void dragKeepsShowingTheStepUnderThePointer();
    void replayLineFollowsTheTicks();
    void resetEmptiesTheOverviewAndTheNextRunFillsIt();
    void wheelZoomsAboutThePointerAndHomeShowsAll();
    void rightButtonPansOrOpensTheMenu();
    void tourMarksTellTheirNumber();
    void clickOnATourMarkShowsThatTour_data();
    void clickOnATourMarkShowsThatTour();
    void zoomedViewFollowsTheReplayUnlessJustMovedByHand();
    void readoutFollowsEveryChangeOfView();
    void escapeCloses();
    void savesPngAndSvg();
    void pngHasTheScreensPixelRatio();
    void failedSaveLeavesTheOldFile();
    void svgIsWellFormedWithEachTextWhole();
    void saveDialogAsksBeforeReplacing();
    void readsTheRunThroughItsReplay();
};

void OverviewTest::f2OpensTheOverviewOnlyAfterARun() {
    QVERIFY(!companions_->ActionOf(Companions::Opener::Overview)->isEnabled());
    QTest::keyClick(Edit(1), Qt::Key_F2);
    QVERIFY(Overview() == nullptr);

    RunFrom("c3");
    QVERIFY(companions_->ActionOf(Companions::Opener::Overview)->isEnabled());
    OverviewWindow* w = PressF2();
    QVERIFY(w != nullptr && w->isVisible());
    QCOMPARE(Plot()->Shape().StepCount(), State.StepCount);
    QCOMPARE(Plot()->Shape().TourCount(), 64);
    QVERIFY(!w->isModal());
    QVERIFY(w->isWindow());

    // Closed and opened again: the same window, the same run, no second copy.
    w->close();
    QCOMPARE(PressF2(), w);
    QVERIFY(w->isVisible());
    QCOMPARE(form_->findChildren<OverviewWindow*>().size(), 1);
    QVERIFY(form_->Timer2->isActive()); // opening it leaves the replay running
}

void OverviewTest::titleNamesTheSquareAndTheCounts_data() {
    QTest::addColumn<QString>("square");
    QTest::addColumn<QString>("steps"); // the word after the step count
    QTest::addColumn<QString>("tours");
    QTest::newRow("a1") << "a1"
                        << "ходов"
                        << "304 решения";
    QTest::newRow("a2, no tours") << "a2"
                                  << "хода"
                                  << "решений нет";
    QTest::newRow("b2") << "b2"
                        << "хода"
                        << "56 решений";
}

void OverviewTest::titleNamesTheSquareAndTheCounts() {
    QFETCH(QString, square);
    QFETCH(QString, steps);
    QFETCH(QString, tours);
    RunFrom(square);
    QVERIFY(PressF2() != nullptr);
    // Every step is an entry or a retreat of one path: twice the paths from the square.
    const qint64 count =
        2 *
        knight::testing::CountPaths(square[0].unicode() - 'a' + 1, square[1].unicode() - '0').paths;
    const QString expected =
        QStringLiteral("Обзор поиска — %1: %2 %3, %4")
            .arg(square, QLocale(QLocale::Russian).toString(count), steps, tours);
    QCOMPARE(Overview()->windowTitle(), expected);
}

void OverviewTest::clickShowsTheStepOfItsColumnPaused_data() {
    QTest::addColumn<bool>("zoomed");
    QTest::addColumn<int>("column");
    QTest::newRow("first column") << false << 0;
    QTest::newRow("column 123") << false << 123;
    QTest::newRow("last column") << false << -1;
    QTest::newRow("the first tour, a step 4 columns wide") << true << -1;
}

void OverviewTest::clickShowsTheStepOfItsColumnPaused() {
    QFETCH(bool, zoomed);
    QFETCH(int, column);
    RunFrom("a1");
    QVERIFY(PressF2() != nullptr);
    QVERIFY(form_->Timer2->isActive());
    const std::int32_t tour = State.SolutionSteps[1];
    if (zoomed) {
        Plot()->SetView({tour - 20.0, 0.25});
        column = Plot()->View().ColumnOf(tour);
    } else if (column < 0) {
        column = Plot()->Columns() - 1;
    }
    const std::int32_t expected = Plot()->View().StepAt(column, State.StepCount);

    QTest::mouseClick(Plot(), Qt::LeftButton, {}, At(column));
    QCOMPARE(State.ReplayStep, expected);
    QVERIFY(!form_->Timer2->isActive());
    QCOMPARE(Edit(3)->text(), QStringLiteral("Ход %1").arg(expected));
    QCOMPARE(Plot()->ReplayStep(), expected);
    QCOMPARE(Plot()->View().ColumnOf(expected), column);
    QVERIFY(PixelsOfColour(column, OverviewPlot::ReplayColor()) > 0);
    if (zoomed) { // the whole tour on the replay's grid
        QCOMPARE(expected, tour);
        auto* grid = form_->findChild<QTableWidget*>(QStringLiteral("StringGrid2"));
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                QVERIFY(!grid->item(r, c)->text().isEmpty());
    }
    // Resuming goes on from the chosen step.
    form_->Timer2Timer();
    QCOMPARE(State.ReplayStep, expected + 1);
}

void OverviewTest::dragKeepsShowingTheStepUnderThePointer() {
    RunFrom("c3");
    QVERIFY(PressF2() != nullptr);
    const ShapeView view = Plot()->View();
    QTest::mousePress(Plot(), Qt::LeftButton, {}, At(100));
    QCOMPARE(State.ReplayStep, view.StepAt(100, State.StepCount));
    QTest::mouseMove(Plot(), At(250));
    QCOMPARE(State.ReplayStep, view.StepAt(250, State.StepCount));
    QTest::mouseMove(Plot(), At(-40)); // past the left edge: the first column
    QCOMPARE(State.ReplayStep, view.StepAt(0, State.StepCount));
    QTest::mouseRelease(Plot(), Qt::LeftButton, {}, At(-40));
    QTest::mouseMove(Plot(), At(300)); // no button: nothing chosen
    QCOMPARE(State.ReplayStep, view.StepAt(0, State.StepCount));
    QVERIFY(!form_->Timer2->isActive());
}

void OverviewTest::replayLineFollowsTheTicks() {
    RunFrom("a1");
    QVERIFY(PressF2() != nullptr);
    Plot()->SetView({0, 0.125}); // a step 8 columns wide: step s in the middle of 8s - 8..8s - 1
    QCOMPARE(PixelsOfColour(4, OverviewPlot::ReplayColor()), 0);

    form_->Timer2Timer();
    QCOMPARE(Plot()->ReplayStep(), 1);
    QVERIFY(PixelsOfColour(4, OverviewPlot::ReplayColor()) > 0);
    form_->Timer2Timer();
    QCOMPARE(Plot()->ReplayStep(), 2);
    QCOMPARE(PixelsOfColour(4, OverviewPlot::ReplayColor()), 0);
    QVERIFY(PixelsOfColour(12, OverviewPlot::ReplayColor()) > 0);
}

void OverviewTest::resetEmptiesTheOverviewAndTheNextRunFillsIt() {
    RunFrom("c3");
    QVERIFY(PressF2() != nullptr);
    auto* save = Overview()->findChild<QPushButton*>(QStringLiteral("OverviewSave"));
    QVERIFY(PixelsOfColour(Plot()->Columns() / 2, OverviewPlot::LineColor()) > 0);

    QTest::keyClick(Edit(1), Qt::Key_Backspace); // any edit resets the results
    QVERIFY(Overview()->isVisible());
    QCOMPARE(Plot()->Shape().StepCount(), 0);
    QCOMPARE(Plot()->ReplayStep(), 0);
    QCOMPARE(Overview()->windowTitle(), QStringLiteral("Обзор поиска"));
    QCOMPARE(PixelsOfColour(Plot()->Columns() / 2, OverviewPlot::LineColor()), 0);
    QVERIFY(!save->isEnabled());
    QVERIFY(!companions_->ActionOf(Companions::Opener::Overview)->isEnabled());

    // The next run, on screen: drawn as soon as it ends.
    RunFrom("a5");
    QCOMPARE(Plot()->Shape().StepCount(), State.StepCount);
    QVERIFY(Overview()->windowTitle().contains(QStringLiteral("a5: ")));
    QVERIFY(save->isEnabled());

    // Out of sight, the old run is dropped at once and the new one taken on opening.
    Overview()->close();
    RunFrom("b2");
    QCOMPARE(Plot()->Shape().StepCount(), 0);
    QVERIFY(PressF2() != nullptr);
    QCOMPARE(Plot()->Shape().StepCount(), State.StepCount);
    QCOMPARE(Plot()->Shape().TourCount(), 56);
}

void OverviewTest::wheelZoomsAboutThePointerAndHomeShowsAll() {
    RunFrom("c3");
    QVERIFY(PressF2() != nullptr);
    const ShapeView whole = Plot()->View();
    QCOMPARE(whole.first, 0.0);
    QCOMPARE(whole.stepsPerColumn * Plot()->Columns(), 1.0 * State.StepCount);

    Wheel(200, 120);
    const ShapeView in = Plot()->View();
    QVERIFY(std::abs(in.stepsPerColumn * 1.5 - whole.stepsPerColumn) < 1e-6);
    QVERIFY(std::abs((in.first + 200 * in.stepsPerColumn) - 200 * whole.stepsPerColumn) < 1e-3);

    for (int i = 0; i < 60; ++i)
        Wheel(200, 120);
    QCOMPARE(Plot()->View().stepsPerColumn, ShapeView::MinStepsPerColumn);

    QTest::keyClick(Overview(), Qt::Key_Home);
    QCOMPARE(Plot()->View().first, whole.first);
    QCOMPARE(Plot()->View().stepsPerColumn, whole.stepsPerColumn);
    Wheel(200, -120); // no further out than the whole search
    QCOMPARE(Plot()->View().stepsPerColumn, whole.stepsPerColumn);
}

void OverviewTest::rightButtonPansOrOpensTheMenu() {
    RunFrom("c3");
    QVERIFY(PressF2() != nullptr);
    Wheel(300, 4 * 120);
    const ShapeView before = Plot()->View();
    QTest::mousePress(Plot(), Qt::RightButton, {}, At(300));
    QTest::mouseMove(Plot(), At(400));
    QTest::mouseRelease(Plot(), Qt::RightButton, {}, At(400));
    QVERIFY(std::abs(Plot()->View().first - (before.first - 100 * before.stepsPerColumn)) < 1e-6);
    QCOMPARE(Plot()->View().stepsPerColumn, before.stepsPerColumn);
    QVERIFY(QApplication::activePopupWidget() == nullptr);
    QCOMPARE(State.ReplayStep, 0); // panning chooses no step

    // A sideways wheel moves along the search too, 60 columns a notch.
    const ShapeView panned = Plot()->View();
    Wheel(300, -120, true);
    QVERIFY(std::abs(Plot()->View().first - (panned.first + 60 * panned.stepsPerColumn)) < 1e-6);

    QTest::mouseClick(Plot(), Qt::RightButton, {}, At(300));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << a->text() + QLatin1Char('\t') + a->shortcut().toString();
    QCOMPARE(texts, QStringList({QStringLiteral("Сохранить как…\tCtrl+S"),
                                 QStringLiteral("Весь поиск\tHome")}));
    menu->close();
}

void OverviewTest::tourMarksTellTheirNumber() {
    RunFrom("a1");
    QVERIFY(PressF2() != nullptr);
    const std::int32_t tour = State.SolutionSteps[1];
    Plot()->SetView({tour - 100.0, 1}); // one step a column: tour 1 alone near its mark
    QVERIFY(State.SolutionSteps[2] - tour > 10);
    const int column = Plot()->View().ColumnOf(tour);
    QCOMPARE(column, 99);
    QVERIFY(PixelsOfColour(column, OverviewPlot::LineColor()) > 0);

    auto tipAt = [&](QPoint p) {
        QHelpEvent event(QEvent::ToolTip, p, Plot()->mapToGlobal(p));
        QApplication::sendEvent(Plot(), &event);
        return event.isAccepted() ? QToolTip::text() : QString(); // ignored: no tooltip there
    };
    const int markY = Plot()->PlotArea().top() - 5;
    const QString step = QLocale(QLocale::Russian).toString(tour);
    QCOMPARE(tipAt(At(column, markY)),
             QStringLiteral("Решение 1 — ход %1\nЩелчок — ход %1 в главном окне").arg(step));
    QCOMPARE(tipAt(At(column - 30, markY)), QString()); // no tour near
    QCOMPARE(tipAt(At(column)), QString());             // below the marks

    // The mark itself is drawn above its column.
    const QImage image = Plot()->grab().toImage();
    QCOMPARE(image.pixelColor(At(column, Plot()->PlotArea().top() - 4)), OverviewPlot::TourColor());
    QVERIFY(image.pixelColor(At(column - 30, Plot()->PlotArea().top() - 4)) !=
            OverviewPlot::TourColor());
}

void OverviewTest::savesPngAndSvg() {
    RunFrom("c3");
    QVERIFY(PressF2() != nullptr);
    QStringList offered;
    QString answer;
    QStringList saveErrors;
    Overview()->SetFileChooser([&](const QString& suggested) {
        offered << suggested;
        return answer;
    });
    Overview()->SetErrorReport([&](const QString& m) { saveErrors << m; });
    const QDir dir(QString::fromStdString(dir_->Path().string()));

    answer = dir.filePath(QStringLiteral("shape.png"));
    QTest::keyClick(Overview(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(offered, QStringList(dir.filePath(QStringLiteral("knight5c3overview.png"))));
    const QImage png(answer);
    QCOMPARE(png.size(), Plot()->size());
    for (const int column : {0, Plot()->Columns() / 2, Plot()->Columns() - 1})
        QCOMPARE(png.pixelColor(At(column)), Plot()->grab().toImage().pixelColor(At(column)));

    answer = dir.filePath(QStringLiteral("shape.svg"));
    QTest::mouseClick(Overview()->findChild<QPushButton*>(QStringLiteral("OverviewSave")),
                      Qt::LeftButton);
    QFile svg(answer);
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QByteArray text = svg.readAll();
    QVERIFY(text.startsWith("<?xml"));
    QVERIFY(text.contains("<svg"));
    // The caption whole, in one text element, and the title of the window as the document's.
    QVERIFY(text.contains(">" + Plot()->Picture().title.toUtf8() + "</text>"));
    QVERIFY(text.contains("<title>" + Overview()->windowTitle().toUtf8() + "</title>"));
    QVERIFY(text.contains("sans-serif"));

    answer.clear(); // given up: nothing written
    Overview()->SaveAs();
    QCOMPARE(dir.entryList(QDir::Files).filter(QStringLiteral("shape")).size(), 2);

    answer = dir.filePath(QStringLiteral("no such folder/shape.png"));
    Overview()->SaveAs();
    QCOMPARE(saveErrors.size(), 1);
    QVERIFY(saveErrors[0].startsWith(QStringLiteral("Не удалось сохранить рисунок в файл «")));
    QVERIFY(saveErrors.join(QString()).contains(QStringLiteral("no such folder")));
}

void OverviewTest::clickOnATourMarkShowsThatTour_data() {
    QTest::addColumn<double>("stepsPerColumn"); // 0: the whole search
    QTest::addColumn<int>("offset");            // columns from the mark's tip to the click
    QTest::newRow("whole search, on the mark") << 0.0 << 0;
    QTest::newRow("whole search, beside the mark") << 0.0 << 3;
    QTest::newRow("100 steps a column, beside the mark") << 100.0 << -2;
    QTest::newRow("a step 4 columns wide, on the mark") << 0.25 << 0;
}

void OverviewTest::clickOnATourMarkShowsThatTour() {
    QFETCH(double, stepsPerColumn);
    QFETCH(int, offset);
    RunFrom("a1");
    QVERIFY(PressF2() != nullptr);
    // The first tour with no other mark near its own in this view: a column of the whole view
    // holds thousands of steps, and the tour is only one of them.
    std::int32_t step = 0;
    int column = 0;
    for (int tour = 1; tour <= State.SolutionCount && step == 0; ++tour) {
        const std::int32_t s = State.SolutionSteps[tour];
        if (stepsPerColumn > 0)
            Plot()->SetView({s - 300 * stepsPerColumn, stepsPerColumn});
        const ShapeView view = Plot()->View();
        const int c = view.ColumnOf(s);
        bool alone = c + offset >= 0 && c + offset < Plot()->Columns();
        for (const int other : {tour - 1, tour + 1})
            if (other >= 1 && other <= State.SolutionCount)
                alone = alone && std::abs(view.ColumnOf(State.SolutionSteps[other]) - c) > 8;
        if (alone) {
            step = s;
            column = c;
        }
    }
    QVERIFY(step > 0);
    const ShapeView view = Plot()->View();
    // Under the pointer, the column's middle is another step.
    QVERIFY(view.StepAt(column, State.StepCount) != step || stepsPerColumn < 1);

    QTest::mouseClick(Plot(), Qt::LeftButton, {},
                      At(column + offset, Plot()->PlotArea().top() - 4));
    QCOMPARE(State.ReplayStep, step);
    QCOMPARE(Edit(3)->text(), QStringLiteral("Ход %1").arg(step));
    QCOMPARE(Plot()->View().first, view.first); // the view stays where it was

    // In the picture below the marks, a click takes the step under the pointer, as before.
    QTest::mouseClick(Plot(), Qt::LeftButton, {}, At(column + offset));
    QCOMPARE(State.ReplayStep, view.StepAt(column + offset, State.StepCount));
}

void OverviewTest::zoomedViewFollowsTheReplayUnlessJustMovedByHand() {
    RunFrom("a1");
    QVERIFY(PressF2() != nullptr);
    form_->Timer2->stop();
    Plot()->SetView({0, 0.125}); // a step 8 columns wide: the line leaves after ~110 ticks
    const int columns = Plot()->Columns();
    double lastFirst = 0;
    int moves = 0;
    for (int tick = 0; tick < 3 * columns / 8; ++tick) {
        form_->Timer2Timer();
        const int column = Plot()->View().ColumnOf(State.ReplayStep);
        QVERIFY2(column >= 0 && column < columns, qPrintable(QString::number(tick)));
        if (Plot()->View().first != lastFirst) {
            // It moves on only once the line would leave the picture, and then a long way.
            QVERIFY(column < columns / 5);
            ++moves;
        }
        lastFirst = Plot()->View().first;
    }
    QVERIFY(moves >= 2);
    QVERIFY(PixelsOfColour(Plot()->View().ColumnOf(State.ReplayStep), OverviewPlot::ReplayColor()) >
            0);

    // A turn of the wheel keeps the view where the user put it, line or no line.
    Wheel(columns / 2, -120);
    Wheel(columns / 2, 120);
    const ShapeView byHand = Plot()->View();
    for (int tick = 0; tick < columns / 4; ++tick)
        form_->Timer2Timer();
    QVERIFY(Plot()->View().ColumnOf(State.ReplayStep) >= columns);
    QCOMPARE(Plot()->View().first, byHand.first);
}

void OverviewTest::readoutFollowsEveryChangeOfView() {
    RunFrom("c3");
    QVERIFY(PressF2() != nullptr);
    auto* status = Overview()->findChild<QLabel*>(QStringLiteral("OverviewStatus"));
    Hover(200);
    const QString whole = Plot()->DescribeColumn(200);
    QCOMPARE(status->text(), whole);

    Wheel(200, 3 * 120);
    QVERIFY(status->text() != whole);
    QCOMPARE(status->text(), Plot()->DescribeColumn(200));
    QTest::keyClick(Overview(), Qt::Key_Home);
    QCOMPARE(status->text(), whole);
    const int columns = Plot()->Columns();
    Overview()->resize(Overview()->size() + QSize(100, 0)); // wider: column 200 is other steps
    QTRY_VERIFY(Plot()->Columns() != columns);
    QCOMPARE(status->text(), Plot()->DescribeColumn(200));
    QVERIFY(status->text() != whole);
}

void OverviewTest::escapeCloses() {
    RunFrom("c3");
    OverviewWindow* w = PressF2();
    QVERIFY(w != nullptr);
    QTest::keyClick(Plot(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
}

void OverviewTest::pngHasTheScreensPixelRatio() {
    // Run a second time under QT_SCALE_FACTOR=2 by ctest, where it must find that ratio.
    const double expected = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                : 1.0;
    RunFrom("c3");
    QVERIFY(PressF2() != nullptr);
    QCOMPARE(Plot()->devicePixelRatioF(), expected);
    const QDir dir(QString::fromStdString(dir_->Path().string()));
    const QString name = dir.filePath(QStringLiteral("shape.png"));
    QVERIFY(Overview()->SavePicture(name));
    const QImage png(name);
    QCOMPARE(png.size(), Plot()->size() * expected);
    QCOMPARE(png.dotsPerMeterX(), qRound(expected * 96 / 0.0254));
    // The screen's own pixels, line for line.
    const QImage screen = Plot()->grab().toImage().convertToFormat(png.format());
    QCOMPARE(screen.size(), png.size());
    const QPoint middle = At(Plot()->Columns() / 2) * expected;
    QCOMPARE(png.pixelColor(middle), screen.pixelColor(middle));
}

void OverviewTest::failedSaveLeavesTheOldFile() {
    RunFrom("c3");
    QVERIFY(PressF2() != nullptr);
    QStringList saveErrors;
    Overview()->SetErrorReport([&](const QString& m) { saveErrors << m; });
    const QDir dir(QString::fromStdString(dir_->Path().string()));
    for (const QString& name : {QStringLiteral("old.png"), QStringLiteral("old.svg")}) {
        const QString path = dir.filePath(name);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("old") == 3);
        }
        // A file size limit makes writing fail part way, for root as for anyone.
        knight::testing::FileSizeLimit limit(200);
        QVERIFY(!Overview()->SavePicture(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old"));
        QCOMPARE(saveErrors.size(), 1);
        const QString message = saveErrors.takeFirst();
        const QString named = QDir::toNativeSeparators(path) + QStringLiteral("»: ");
        QVERIFY2(message.contains(named) && !message.endsWith(named), qPrintable(message));
        // In the words of every other file error of the program.
        QVERIFY2(message.endsWith(named + QString::fromStdString(knight::ErrnoReason(EFBIG))),
                 qPrintable(message));
        // Nothing left over beside it.
        QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("old")),
                 QStringList(name));
        QVERIFY(f.remove());
    }
}

void OverviewTest::svgIsWellFormedWithEachTextWhole() {
    OverviewPicture picture;
    picture.size = QSize(300, 200);
    picture.title = QStringLiteral("<a & b> \"c\"");
    const QStringList texts = {QStringLiteral("a1: 3 470 158     ходов"),
                               QStringLiteral("x < y && \"z\" > 'w'"), QStringLiteral("Ход")};
    for (const QString& t : texts)
        picture.items.push_back(
            OverviewPicture::Text{QRect(10, 10, 200, 20), Qt::AlignCenter, t, Qt::black});
    picture.items.push_back(OverviewPicture::Fill{QRect(1, 2, 3, 4), Qt::red});
    QXmlStreamReader xml(picture.Svg());
    QStringList read;
    QString title;
    QString families;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("svg"))
            families = xml.attributes().value(QStringLiteral("font-family")).toString();
        else if (xml.name() == QLatin1String("title"))
            title = xml.readElementText();
        else if (xml.name() == QLatin1String("text"))
            read << xml.readElementText();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(read, texts);
    QCOMPARE(title, picture.title);
    QVERIFY(families.endsWith(QStringLiteral("sans-serif")));
    QVERIFY(families.contains(QStringLiteral("Liberation Sans")));
}

void OverviewTest::saveDialogAsksBeforeReplacing() {
    const QDir dir(QString::fromStdString(dir_->Path().string()));
    const QString existing = dir.filePath(QStringLiteral("shape.png"));
    {
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("old") == 3);
    }
    // Typed without its suffix, the name still meets the question about shape.png.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        const std::unique_ptr<QFileDialog> dialog(
            OverviewWindow::NewSaveDialog(nullptr, dir.filePath(QStringLiteral("shape"))));
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QString question;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            question = box->text();
            box->button(answer)->click();
        });
        static_cast<QDialog*>(dialog.get())->accept(); // as its Save button does
        QVERIFY(question.contains(QStringLiteral("shape.png")));
        QCOMPARE(dialog->result() == QDialog::Accepted, answer == QMessageBox::Yes);
        if (answer == QMessageBox::Yes)
            QCOMPARE(dialog->selectedFiles(), QStringList(existing));
    }
}

void OverviewTest::readsTheRunThroughItsReplay() {
    // A lesson's run, with no run of the main window's: what the overview shows can only come
    // through the replay it was given.
    QCOMPARE(State.StepCount, 0);
    QWidget owner;
    LessonReplay lesson(owner, companions_->Replay());
    lesson.Load({3, 4}, {1, 1});
    OverviewWindow window(nullptr, lesson);
    window.Open();
    const knight::RecordedRun& run = *lesson.Run();
    QCOMPARE(window.windowTitle(), QStringLiteral("Обзор поиска — a1: 134 хода, 2 решения"));
    const knight::SearchShape& shape = window.Plot()->Shape();
    QCOMPARE(shape.StepCount(), run.StepCount());
    QCOMPARE(shape.TourCount(), run.TourCount());
    for (int k = 1; k <= run.TourCount(); ++k)
        QCOMPARE(shape.TourStep(k), run.TourStep(k));
    for (std::int32_t s = 1; s <= run.StepCount(); ++s)
        QCOMPARE(shape.LengthAt(s), run.PathLength(s));
    lesson.JumpTo(12);
    QCOMPARE(window.Plot()->ReplayStep(), 12);
    QCOMPARE(State.ReplayStep, 0);
}

QTEST_MAIN(OverviewTest)
#include "overview_test.moc"
