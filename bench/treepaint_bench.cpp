// What the tree of the main run from a1 costs on screen, 1.7 million calls:
//   - drawing it at the size of the tree's view full screen at 1366x768: the whole tree, and
//     zoomed in to where leaves are half a pixel, two pixels (the most calls one by one), and
//     labelled circles; beside each, filling the same image alone, the least a frame costs.
//     Google Benchmark, medians of repetitions;
//   - the replay's tick rate at 1 ms a step with every window beside the main one closed, with
//     the tree open full screen at 1366x768, and with the tree, the step window and the
//     overview open, in alternating rounds so that the machine's load falls on all alike, and
//     the tree's frames painted a second.
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "benchsupport.h"
#include "companions.h"
#include "medianreporter.h"
#include "overviewwindow.h"
#include "run/recordedrun.h"
#include "run/searchrun.h"
#include "run/searchtree.h"
#include "stepwindow.h"
#include "tform1.h"
#include "treecanvas.h"
#include "treepicture.h"
#include "treeview.h"
#include "treewindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Repetitions = 10;
constexpr double RedrawTargetMs = 16;
constexpr double TickRateTarget = 0.90;
constexpr int Rounds = 5;
constexpr int MeasureMs = 2000;
constexpr QSize FullScreen(1366, 768);
// The tree's view full screen at 1366x768, less the window's counters, hint and buttons.
constexpr QSize ViewSize(1354, 650);

std::unique_ptr<knight::SearchTree> Tree;

TreeFrame FrameAt(double leafPixels) {
    TreeFrame frame;
    frame.size = ViewSize;
    frame.height = Tree->Height();
    const double fit = (ViewSize.width() - 2 * TreeFrame::Margin) / Tree->TotalLeaves();
    frame.scale = leafPixels > 0 ? leafPixels : fit;
    // About a third of the way along, where the replay is a million steps in.
    frame.left = leafPixels > 0 ? Tree->TotalLeaves() / 3.0 : 0;
    return frame;
}

void Paint(benchmark::State& st, double leafPixels) {
    const TreeFrame frame = FrameAt(leafPixels);
    const TreeMarks marks{1'000'001, true};
    QImage image(ViewSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : st) {
        QPainter painter(&image);
        PainterCanvas canvas(painter);
        PaintTree(*Tree, frame, marks, canvas);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void FillOnly(benchmark::State& st) {
    QImage image(ViewSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : st) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

struct Case {
    const char* name;
    double leafPixels; // 0: the whole tree
};
constexpr Case Cases[] = {{"PaintWhole", 0},
                          {"PaintHalfPixelLeaves", 0.5},
                          {"PaintTwoPixelLeaves", 2},
                          {"PaintLabelledCircles", 40}};

class SummaryReporter : public knight::bench::MedianReporter {
public:
    void PrintSummary() const {
        const Times* fill = Median("FillOnly");
        std::printf("\nRedraws of the tree from a1 at %dx%d (medians), target <= %.0f ms:\n",
                    ViewSize.width(), ViewSize.height(), RedrawTargetMs);
        for (const Case& c : Cases)
            if (const Times* t = Median(c.name)) {
                std::printf("  %-22s %7.2f ms  %s", c.name, t->wall * 1e3,
                            t->wall * 1e3 <= RedrawTargetMs ? "met" : "MISSED");
                if (fill != nullptr)
                    std::printf("  (%.1fx a bare fill of %.2f ms)", t->wall / fill->wall,
                                fill->wall * 1e3);
                std::printf("\n");
            }
    }
};

// Ticks a second of `timer` over MeasureMs of the event loop, and the paints a second that
// `paints` counts.
struct Rates {
    double ticks;
    double paints;
};
Rates Measure(QTimer& timer, const std::function<int()>& paints) {
    long ticks = 0;
    const auto counter = QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    const int paintsBefore = paints();
    QElapsedTimer clock;
    timer.start();
    clock.start();
    while (clock.elapsed() < MeasureMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    timer.stop();
    QObject::disconnect(counter);
    return {static_cast<double>(ticks) / seconds, (paints() - paintsBefore) / seconds};
}

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
    int Count() const { return count_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count_;
        return false;
    }

private:
    int count_ = 0;
};

void TickRates(TForm1& form, Companions& companions) {
    TreeWindow* tree = companions.OpenTree();
    StepWindow* step = companions.OpenStep();
    OverviewWindow* overview = companions.OpenOverview();
    const std::vector<QWidget*> windows{tree, step, overview};
    const auto showOnly = [&windows](std::size_t shown) {
        for (std::size_t k = 0; k < windows.size(); ++k) {
            windows[k]->setVisible(k < shown);
            if (k < shown)
                windows[k]->resize(FullScreen);
        }
    };
    const auto* counter = new PaintCounter(tree->View());
    const auto treePaints = [counter] { return counter->Count(); };
    std::vector<double> closed, treeOpen, allOpen, frames;
    for (int round = 0; round < Rounds; ++round) {
        showOnly(0);
        closed.push_back(Measure(*form.Timer2, treePaints).ticks);
        showOnly(1);
        const Rates withTree = Measure(*form.Timer2, treePaints);
        treeOpen.push_back(withTree.ticks);
        frames.push_back(withTree.paints);
        showOnly(3);
        allOpen.push_back(Measure(*form.Timer2, treePaints).ticks);
    }
    showOnly(0);
    using knight::bench::Median;
    const double c = Median(closed), t = Median(treeOpen), a = Median(allOpen);
    std::printf("\nReplay at 1 ms a step, windows %dx%d, medians of %d rounds of %d ms each, "
                "alternating:\n",
                FullScreen.width(), FullScreen.height(), Rounds, MeasureMs);
    std::printf("  %-44s %9.0f ticks/s\n", "every window beside the main one closed", c);
    std::printf("  %-44s %9.0f ticks/s, %5.1f%% (target >= %.0f%%: %s)\n", "the tree open", t,
                100 * t / c, 100 * TickRateTarget, t >= TickRateTarget * c ? "met" : "MISSED");
    std::printf("  %-44s %9.0f ticks/s, %5.1f%% (target >= %.0f%%: %s)\n",
                "the tree, the step window, the overview open", a, 100 * a / c,
                100 * TickRateTarget, a >= TickRateTarget * c ? "met" : "MISSED");
    std::printf("  %-44s %9.1f /s\n", "the tree's frames painted, the tree open", Median(frames));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        const knight::bench::ScratchDirectory dir("knight_treepaint_bench");
        TForm1 form;
        Companions& companions = Wire(form);
        form.show();
        form.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("a1"));
        knight::RunSearch(form);
        emit form.resultsChanged(); // as the key handler does after a run
        form.Timer1->stop();        // the browser would share the thread; measure the replay alone
        form.findChild<QScrollBar*>(QStringLiteral("ScrollBar2"))->setValue(1);
        form.Timer2->stop();
        Tree = std::make_unique<knight::SearchTree>(knight::MainRun());
        for (const Case& c : Cases)
            benchmark::RegisterBenchmark(c.name, Paint, c.leafPixels)
                ->Repetitions(Repetitions)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        benchmark::RegisterBenchmark("FillOnly", FillOnly)
            ->Repetitions(Repetitions)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        SummaryReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.PrintSummary();
        TickRates(form, companions);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "knight_treepaint_bench: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
