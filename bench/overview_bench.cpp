// How fast the search overview opens and redraws after a run from a2, the longest search
// (3,658,842 steps): taking the run's shape alone; opening the window up to its first full
// picture; a redraw after a wheel zoom or a pan; and the replay line moving by one tick.
//
// The real widgets render on Qt's offscreen platform (unless QT_QPA_PLATFORM says otherwise),
// through QWidget::grab(), which paints exactly what a screen would get. Times are medians of
// wall-clock time and of the thread's CPU time, which noise from other processes inflates less.

#include "benchsupport.h"
#include "companions.h"
#include "engine/runstate.h"
#include "overviewplot.h"
#include "overviewwindow.h"
#include "run/searchrun.h"
#include "run/searchshape.h"
#include "tform1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr int Rounds = 15;
constexpr double OpenBudgetMs = 100;
constexpr double RedrawBudgetMs = 16;

using knight::bench::Median;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Timing {
    double wallMs;
    double cpuMs;
};

// Medians over `rounds` calls of `work`, with `prepare` run untimed before each.
Timing Measure(
    int rounds, const std::function<void()>& work, const std::function<void()>& prepare = [] {}) {
    std::vector<double> wall, cpu;
    for (int i = 0; i < rounds; ++i) {
        prepare();
        QElapsedTimer clock;
        const double cpu0 = ThreadCpuMs();
        clock.start();
        work();
        wall.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        cpu.push_back(ThreadCpuMs() - cpu0);
    }
    return {Median(wall), Median(cpu)};
}

void Report(const char* what, Timing t, double budgetMs = 0) {
    std::printf("%-52s %9.3f ms %9.3f ms", what, t.wallMs, t.cpuMs);
    if (budgetMs > 0)
        std::printf("   %5.1f%% of %.0f ms", 100.0 * std::max(t.wallMs, t.cpuMs) / budgetMs,
                    budgetMs);
    std::printf("\n");
}

void Wheel(OverviewPlot* plot, int column, int angle) {
    const QPointF pos(plot->PlotArea().left() + column, plot->PlotArea().center().y());
    QWheelEvent event(pos, plot->mapToGlobal(pos), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(plot, &event);
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    knight::bench::ScratchDirectory dir("knight5-overview-bench"); // the run writes its report

    TForm1 form;
    Companions& companions = Wire(form);
    form.show();
    form.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("a2"));
    QElapsedTimer runClock;
    runClock.start();
    knight::RunSearch(form);
    const double runMs = static_cast<double>(runClock.nsecsElapsed()) / 1e6;
    emit form.resultsChanged(); // as the key handler does after a run
    form.Timer1->stop();        // the timers would share the thread; measure the overview alone
    form.Timer2->stop();
    std::printf("run from a2: %d steps, %d tours, %.0f ms\n\n", knight::State.StepCount,
                knight::State.SolutionCount, runMs);
    std::printf("%-52s %12s %12s   (medians of %d)\n", "", "wall", "thread CPU", Rounds);

    // Three costs measured in turn within each round, so that noise from other processes hits
    // them alike: what the step history costs by itself (every step's path length read once,
    // nothing kept); the shape alone (that pass, then the levels); and opening the window (a new
    // window, its shape, its first full picture).
    OverviewWindow* window = nullptr;
    auto drop = [&] {
        delete window;
        window = nullptr;
    };
    auto open = [&] {
        window = companions.OpenOverview();
        (void)window->grab();
    };
    Report("open after a2, first time in the process", Measure(1, open, drop), OpenBudgetMs);
    std::vector<double> bare[2], shape[2], opened[2];
    auto keep = [](std::vector<double>* into, Timing t) {
        into[0].push_back(t.wallMs);
        into[1].push_back(t.cpuMs);
    };
    for (int round = 0; round < Rounds; ++round) {
        keep(bare, Measure(1, [] {
                 int sum = 0;
                 for (std::int32_t s = 1; s <= knight::State.StepCount; ++s)
                     sum += knight::State.StepHistory.PathLength(s);
                 volatile int kept = sum;
                 (void)kept;
             }));
        // Freed untimed, as opening's own shape is freed untimed with its window.
        std::optional<knight::SearchShape> held;
        keep(shape, Measure(1, [&] { held.emplace(knight::SearchShape::OfLastRun()); }));
        held.reset();
        keep(opened, Measure(1, open, drop));
    }
    const Timing bareT{Median(bare[0]), Median(bare[1])};
    const Timing shapeT{Median(shape[0]), Median(shape[1])};
    const Timing openT{Median(opened[0]), Median(opened[1])};
    Report("every step's PathLength read once, nothing kept", bareT);
    Report("shape of the run (precompute alone)", shapeT);
    Report("open after a2 (new window, shape, first picture)", openT, OpenBudgetMs);
    std::printf("%-52s %9.2f x   %9.2f x\n", "  shape / bare PathLength pass",
                shapeT.wallMs / bareT.wallMs, shapeT.cpuMs / bareT.cpuMs);
    std::printf("%-52s %9.2f x   %9.2f x\n", "  open / shape", openT.wallMs / shapeT.wallMs,
                openT.cpuMs / shapeT.cpuMs);
    Report("open again, same run (closed, then F2)",
           Measure(Rounds, open, [&] { window->close(); }), OpenBudgetMs);

    // Redraws, at the default size and at a full-HD one.
    for (const QSize size : {QSize(960, 460), QSize(1920, 1080)}) {
        window->resize(size);
        OverviewPlot* plot = window->Plot();
        (void)window->grab();
        const int columns = plot->Columns();
        std::printf("\nwindow %dx%d, %d columns\n", size.width(), size.height(), columns);

        // In and out by one wheel notch about the middle, at several depths of zoom.
        for (const int notches : {0, 6, 12, 20, 28}) {
            plot->ShowWhole();
            for (int i = 0; i < notches; ++i)
                Wheel(plot, columns / 2, 120);
            int direction = 120;
            const double stepsPerColumn = plot->View().stepsPerColumn;
            char what[80];
            std::snprintf(what, sizeof what, "redraw after a wheel notch at %.3g steps/column",
                          stepsPerColumn);
            Report(what,
                   Measure(Rounds,
                           [&] {
                               Wheel(plot, columns / 2, direction);
                               direction = -direction;
                               (void)plot->grab();
                           }),
                   RedrawBudgetMs);
        }

        // Panned by a 40-column drag, back and forth, at a middle zoom.
        plot->ShowWhole();
        for (int i = 0; i < 12; ++i)
            Wheel(plot, columns / 2, 120);
        int shift = 40;
        Report("redraw after a 40-column pan",
               Measure(Rounds,
                       [&] {
                           plot->SetView(
                               plot->View().Panned(shift, knight::State.StepCount, columns));
                           shift = -shift;
                           (void)plot->grab();
                       }),
               RedrawBudgetMs);

        // A replay tick: the line moves, only the two strips around it are painted again.
        std::int32_t step = knight::State.StepCount / 3;
        const QRect area = plot->PlotArea();
        Report("replay line moves by a tick (two strips repainted)", Measure(Rounds, [&] {
                   const int before = plot->View().ColumnOf(step);
                   plot->SetReplayStep(++step);
                   const int after = plot->View().ColumnOf(step);
                   (void)plot->grab(QRect(area.left() + before - 1, area.top(), 3, area.height()));
                   (void)plot->grab(QRect(area.left() + after - 1, area.top(), 3, area.height()));
               }));
    }
    drop();
    return 0;
}
