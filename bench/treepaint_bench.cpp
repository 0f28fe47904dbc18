// What drawing the tree of the main run from a1 costs, 1.7 million calls, at the size of the
// tree's view full screen at 1366x768: the whole tree, and zoomed in to where leaves are half a
// pixel, two pixels (the most calls one by one), and labelled circles; beside each, filling the
// same image alone, the least a frame costs. Google Benchmark, medians of repetitions.
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "benchsupport.h"
#include "medianreporter.h"
#include "run/recordedrun.h"
#include "run/searchrun.h"
#include "run/searchtree.h"
#include "treecanvas.h"
#include "treepicture.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

namespace {

constexpr int Repetitions = 10;
constexpr double RedrawTargetMs = 16;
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
        knight::bench::NullWindow window("a1");
        knight::RunSearch(window);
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
    } catch (const std::exception& e) {
        std::fprintf(stderr, "knight_treepaint_bench: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
