// What the search step window costs while it follows the replay at its fastest, one step a
// millisecond, after a run from a1:
//   - explaining a step, its words and its picture: Google Benchmark, medians of repetitions;
//   - one replay tick, the handler alone: Google Benchmark, as above;
//   - painting a step at the size of the board full screen at 1366x768, and each kind of shape
//     of that paint on its own (the path, the circles, the marks and frames, the texts);
//   - the replay's tick rate with the window closed and open (full screen at 1366x768), beside
//     an empty 1 ms timer, in this one process, in alternating rounds so that the machine's load
//     falls on all alike, and the window's frames painted a second beside the screen's rate;
//   - the main window alone at 1 ms a step: frames sent to the display and CPU time a second,
//     with its repaints held to the screen's pace and, as the baseline, without; the same for
//     the overview's frames as its line follows the replay;
//   - a lesson's search on 4x5 from a1, kept whole for the window and streamed without keeping
//     anything: Google Benchmark, medians of repetitions.
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "benchsupport.h"
#include "companions.h"
#include "engine/runstate.h"
#include "lesson/lessonsearch.h"
#include "medianreporter.h"
#include "overviewplot.h"
#include "overviewwindow.h"
#include "repaintpacer.h"
#include "run/callstack.h"
#include "run/searchcode.h"
#include "run/searchrun.h"
#include "run/stepexplain.h"
#include "stepboard.h"
#include "stepscene.h"
#include "stepwindow.h"
#include "stepwords.h"
#include "tform1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>
#include <vector>

namespace {

using knight::State;

constexpr int Repetitions = 10;
constexpr int MeasureMs = 2000;
constexpr int Rounds = 5;
constexpr double ExplainTargetUs = 5;
constexpr double TickRateTarget = 0.95;
constexpr double PaintTargetMs = 1.5;
constexpr double FramesTarget = 50; // frames painted a second, the step window open
// The main thread's time a frame painted that lets those frames through with the replay
// keeping its ticks: a 1 ms tick falling due while the main thread is busy is lost.
constexpr double MainFrameTargetMs = 1.0;
constexpr double MainWindowCpuTarget = 0.20; // of a core, the main window alone
// The board's side full screen at 1366x768, in pixels, and the scale that gives it.
constexpr qreal BoardPixels = 564;
constexpr qreal PaintScale = BoardPixels / StepScene::BoardSide;
constexpr QSize FullScreen(1366, 768);
constexpr double LessonSteps = 71'322; // of the lesson below

using knight::bench::Median;

// Steps spread over the whole run, in random order, so that no cache holds them all.
std::vector<std::int32_t> RandomSteps() {
    std::mt19937 random(18);
    std::uniform_int_distribution<std::int32_t> pick(1, State.StepCount);
    std::vector<std::int32_t> steps(1 << 16);
    for (auto& s : steps)
        s = pick(random);
    return steps;
}

void ExplainRandomStep(benchmark::State& st) {
    const std::vector<std::int32_t> steps = RandomSteps();
    std::size_t i = 0;
    for (auto _ : st)
        benchmark::DoNotOptimize(knight::ExplainStep(steps[i++ & (steps.size() - 1)]));
}

// As the window follows the replay: one step after another.
void ExplainNextStep(benchmark::State& st) {
    std::int32_t step = 1;
    for (auto _ : st) {
        benchmark::DoNotOptimize(knight::ExplainStep(step));
        step = step < State.StepCount ? step + 1 : 1;
    }
}

// The panels' part: the step explained, its stack of calls and its line of code.
void StackAndCodeOfRandomStep(benchmark::State& st) {
    const std::vector<std::int32_t> steps = RandomSteps();
    std::size_t i = 0;
    for (auto _ : st) {
        const knight::StepExplanation e = knight::ExplainStep(steps[i++ & (steps.size() - 1)]);
        benchmark::DoNotOptimize(knight::CallStackAt(e));
        benchmark::DoNotOptimize(knight::CodeAt(e));
    }
}

void WordsOfRandomStep(benchmark::State& st) {
    const std::vector<std::int32_t> steps = RandomSteps();
    std::size_t i = 0;
    for (auto _ : st)
        benchmark::DoNotOptimize(
            StepWords(knight::ExplainStep(steps[i++ & (steps.size() - 1)]), State.StepCount));
}

// Step s as the board gets it: the step explained and the path at that step.
StepPicture PictureAt(std::int32_t s) {
    StepPicture picture;
    picture.step = knight::ExplainStep(s);
    picture.length = State.StepHistory.PathLength(s);
    for (int m = 1; m <= picture.length; ++m)
        picture.path[m - 1] = State.StepHistory.At(s, m);
    return picture;
}

void SceneOfRandomStep(benchmark::State& st) {
    const std::vector<std::int32_t> steps = RandomSteps();
    std::size_t i = 0;
    for (auto _ : st) {
        const StepScene scene(PictureAt(steps[i++ & (steps.size() - 1)]));
        benchmark::DoNotOptimize(scene.Items().data());
    }
}

// One tick of the replay, the handler alone: the repaint it asks for waits for the event loop.
void ReplayTick(benchmark::State& st, TForm1* form) {
    for (auto _ : st)
        form->Timer2Timer();
}

// Step s as the board draws it, with its title.
StepPicture TitledPictureAt(std::int32_t s) {
    StepPicture picture = PictureAt(s);
    picture.title = StepTitle(s, State.StepCount);
    return picture;
}

// As the board draws a step full screen: its still part from a copy made once, the step's part
// over it.
void PaintRandomStep(benchmark::State& st) {
    const std::vector<std::int32_t> steps = RandomSteps();
    const QSize size = (StepScene(StepPicture{}).Size() * PaintScale).toSize();
    QImage still(size, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&still);
        StepScene(StepPicture{}).PaintStill(painter, PaintScale);
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    std::size_t i = 0;
    for (auto _ : st) {
        const StepScene scene(TitledPictureAt(steps[i++ & (steps.size() - 1)]));
        QPainter painter(&image);
        painter.drawImage(0, 0, still);
        scene.PaintStep(painter, PaintScale);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The parts of a step's paint: one kind of shape of the step's part, drawn with the calls, pens
// and hints the board draws it with (round ends as flat lines and dots), so that the parts show
// where a paint's time goes.
enum class Part { Path, Circles, Marks, Texts };

void FlatLinesAndDots(QPainter& painter, const QColor& colour, qreal width,
                      const QList<QPointF>& points) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    for (qsizetype k = 1; k < points.size(); ++k)
        painter.drawLine(points[k - 1], points[k]);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (const QPointF& point : points)
        painter.drawEllipse(point, width / 2, width / 2);
}

void PaintPart(QPainter& painter, const StepScene& scene, Part part) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(PaintScale, PaintScale);
    QFont font(QStringLiteral("Liberation Sans"));
    for (std::size_t i = scene.StillCount(); i < scene.Items().size(); ++i) {
        const StepScene::Item& item = scene.Items()[i];
        if (const auto* p = std::get_if<StepScene::Polyline>(&item); p && part == Part::Path) {
            FlatLinesAndDots(painter, p->color, p->width, p->points);
        } else if (const auto* c = std::get_if<StepScene::Circle>(&item);
                   c && part == Part::Circles) {
            QPen pen(c->stroke, c->strokeWidth);
            pen.setJoinStyle(Qt::RoundJoin);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            painter.setBrush(c->fill);
            painter.drawEllipse(c->centre, c->radius, c->radius);
        } else if (const auto* r = std::get_if<StepScene::Rect>(&item); r && part == Part::Marks) {
            QPen pen(r->stroke, r->strokeWidth);
            pen.setJoinStyle(Qt::RoundJoin);
            painter.setPen(r->stroke.alpha() == 0 ? QPen(Qt::NoPen) : pen);
            painter.setBrush(r->fill.alpha() == 0 ? QBrush(Qt::NoBrush) : QBrush(r->fill));
            painter.drawRect(r->rect);
        } else if (const auto* l = std::get_if<StepScene::Line>(&item); l && part == Part::Marks) {
            if (l->dashed) {
                QPen pen(l->color, l->width);
                pen.setCapStyle(Qt::FlatCap);
                pen.setDashPattern({3, 2});
                painter.setPen(pen);
                painter.drawLine(l->from, l->to);
            } else {
                FlatLinesAndDots(painter, l->color, l->width, {l->from, l->to});
            }
        } else if (const auto* t = std::get_if<StepScene::Text>(&item); t && part == Part::Texts) {
            font.setPixelSize(static_cast<int>(std::lround(t->pixelSize)));
            font.setBold(t->bold);
            painter.setFont(font);
            painter.setPen(t->color);
            const qreal h = t->pixelSize * 2;
            if (t->centred)
                painter.drawText(QRectF(t->at.x() - 200, t->at.y() - h / 2, 400, h),
                                 Qt::AlignCenter, t->text);
            else
                painter.drawText(QRectF(t->at.x(), t->at.y() - h / 2, 2000, h),
                                 Qt::AlignLeft | Qt::AlignVCenter, t->text);
        }
    }
}

void PaintPartOfRandomStep(benchmark::State& st, Part part) {
    const std::vector<std::int32_t> steps = RandomSteps();
    QImage image((StepScene(StepPicture{}).Size() * PaintScale).toSize(),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    std::size_t i = 0;
    for (auto _ : st) {
        const StepScene scene(TitledPictureAt(steps[i++ & (steps.size() - 1)]));
        QPainter painter(&image);
        PaintPart(painter, scene, part);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The scene alone, made as each paint above makes it: what the parts leave out of a paint.
void SceneOfTitledRandomStep(benchmark::State& st) {
    const std::vector<std::int32_t> steps = RandomSteps();
    std::size_t i = 0;
    for (auto _ : st) {
        const StepScene scene(TitledPictureAt(steps[i++ & (steps.size() - 1)]));
        benchmark::DoNotOptimize(scene.Items().data());
    }
}

// A lesson the window might be asked for: 4x5 from a1, 71 322 steps and 32 tours.
constexpr knight::BoardShape LessonBoard{4, 5};
constexpr knight::Square LessonStart{1, 1};

// Each run keeps its steps in chunks of 64 KB, each reserved whole when the search reaches it.
// Whether a chunk's pages are touched for the first time is the allocator's affair: glibc reuses
// blocks of that size once they are freed, as the cases before this one free them. Run alone
// (--benchmark_filter=lesson), the first case shows the first touch.
void LessonKept(benchmark::State& st) {
    for (auto _ : st) {
        const knight::LessonRun run = knight::SearchLesson(LessonBoard, LessonStart);
        benchmark::DoNotOptimize(run.StepCount());
    }
}

// The lesson boards from the smallest whole search to 5x5, each from a1, kept whole: the cost
// a step should be the same on all.
constexpr knight::BoardShape KeptBoards[] = {{3, 4}, {4, 4}, {4, 5}, {5, 4}, {5, 5}};
constexpr double KeptSpreadTarget = 1.5; // the dearest board's cost a step over the cheapest's

std::string KeptName(knight::BoardShape board) {
    return "lesson/kept_a1/" + std::to_string(board.cols) + "x" + std::to_string(board.rows);
}

std::string StreamedName(knight::BoardShape board) {
    return "lesson/streamed_a1/" + std::to_string(board.cols) + "x" + std::to_string(board.rows);
}

void LessonKeptOn(benchmark::State& st, knight::BoardShape board) {
    for (auto _ : st) {
        const knight::LessonRun run = knight::SearchLesson(board, LessonStart);
        benchmark::DoNotOptimize(run.StepCount());
    }
}

void LessonStreamedOn(benchmark::State& st, knight::BoardShape board);

// Hears every step and keeps nothing but the last path.
class LessonDrain final : public knight::LessonSink {
public:
    void Step(std::int32_t, const knight::PackedPath& path) override {
        last_ = path;
        benchmark::ClobberMemory();
    }
    void Tour(std::int32_t, std::int32_t) override {}

private:
    knight::PackedPath last_;
};

// The search alone on `board`: what a step costs before anything is kept. On the small boards
// a run is short enough for the branch predictor to learn it over the repetitions.
void LessonStreamedOn(benchmark::State& st, knight::BoardShape board) {
    LessonDrain drain;
    for (auto _ : st)
        benchmark::DoNotOptimize(knight::StreamLesson(board, LessonStart, drain));
}

void LessonStreamed(benchmark::State& st) {
    LessonDrain drain;
    for (auto _ : st)
        benchmark::DoNotOptimize(knight::StreamLesson(LessonBoard, LessonStart, drain));
}

class Summary : public knight::bench::MedianReporter {
public:
    void Print() const {
        std::printf("\nSummary: medians of %d repetitions\n", Repetitions);
        for (const auto& [name, times] : medians_)
            std::printf("  %-40s %9.3f us\n", name.c_str(), times.wall * 1e6);
        if (const Times* explain = Median("explain/random_step")) {
            const double us = explain->wall * 1e6;
            std::printf("  %-40s %9.3f us (target <= %.0f us: %s)\n", "explaining a step, median",
                        us, ExplainTargetUs, us <= ExplainTargetUs ? "met" : "MISSED");
        }
        if (const Times* stack = Median("stack_and_code/random_step")) {
            const double us = stack->wall * 1e6;
            std::printf("  %-40s %9.3f us (target <= %.0f us: %s)\n",
                        "stack and code line of a step, median", us, ExplainTargetUs,
                        us <= ExplainTargetUs ? "met" : "MISSED");
        }
        if (const Times* paint = Median("paint/random_step")) {
            const double ms = paint->wall * 1e3;
            std::printf("  %-40s %9.3f ms (target <= %.1f ms: %.2fx, %s)\n",
                        "painting a step full screen, median", ms, PaintTargetMs,
                        ms / PaintTargetMs, ms <= PaintTargetMs ? "met" : "MISSED");
            for (const char* part : {"path", "circles", "marks", "texts", "scene"})
                if (const Times* t = Median(std::string("paint_part/") + part))
                    std::printf("    %-38s %9.3f ms\n", part, t->wall * 1e3);
        }
        const Times* kept = Median("lesson/4x5_a1_kept");
        const Times* streamed = Median("lesson/4x5_a1_streamed");
        if (kept != nullptr && streamed != nullptr)
            std::printf("  %-40s %9.3f ms kept, %.3f ms streamed (%.1f ns, %.1f ns a step)\n",
                        "lesson search 4x5 from a1, median", kept->wall * 1e3, streamed->wall * 1e3,
                        kept->wall * 1e9 / LessonSteps, streamed->wall * 1e9 / LessonSteps);
        double cheapest = 0, dearest = 0, whole = 0;
        std::vector<double> smaller;
        for (const knight::BoardShape board : KeptBoards) {
            const Times* t = Median(KeptName(board));
            if (t == nullptr)
                continue;
            LessonDrain drain;
            const double steps = knight::StreamLesson(board, LessonStart, drain).steps;
            const double ns = t->wall * 1e9 / steps;
            const Times* alone = Median(StreamedName(board));
            std::printf("  %-40s %9.1f ns a step, the search alone %.1f ns (%.0f steps)\n",
                        ("lesson kept, " + KeptName(board).substr(15)).c_str(), ns,
                        alone != nullptr ? alone->wall * 1e9 / steps : 0.0, steps);
            cheapest = cheapest == 0 ? ns : std::min(cheapest, ns);
            dearest = std::max(dearest, ns);
            (board == knight::FullBoard ? whole : smaller.emplace_back()) = ns;
        }
        if (cheapest > 0)
            std::printf("  %-40s %9.2fx (target <= %.1fx: %s)\n", "lesson kept, dearest / cheapest",
                        dearest / cheapest, KeptSpreadTarget,
                        dearest <= KeptSpreadTarget * cheapest ? "met" : "MISSED");
        if (whole > 0 && !smaller.empty()) {
            const double others = knight::bench::Median(smaller);
            std::printf("  %-40s %9.2fx (%.1f ns against %.1f ns; target <= %.1fx: %s)\n",
                        "lesson kept, 5x5 / smaller boards' median", whole / others, whole, others,
                        KeptSpreadTarget, whole <= KeptSpreadTarget * others ? "met" : "MISSED");
        }
    }
};

// Ticks per second of `timer` over MeasureMs of the event loop, and the paints a second that
// `paints` counts.
struct Rates {
    double ticks;
    double paints;
    double cpu;  // seconds of this process's CPU time a second
    double main; // seconds of the main thread's CPU time a second: where the replay ticks
};

double CpuSeconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}
Rates Measure(QTimer& timer, const std::function<int()>& paints) {
    long ticks = 0;
    const auto counter = QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    const int paintsBefore = paints();
    const double cpuBefore = CpuSeconds();
    const double mainBefore = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    QElapsedTimer clock;
    timer.start();
    clock.start();
    while (clock.elapsed() < MeasureMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    timer.stop();
    QObject::disconnect(counter);
    return {static_cast<double>(ticks) / seconds, (paints() - paintsBefore) / seconds,
            (CpuSeconds() - cpuBefore) / seconds,
            (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainBefore) / seconds};
}

// Counts the paints of a widget: for the main window, those of the replay's grid, which every
// frame sent to the display at 1 ms a step repaints.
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

const char* Verdict(bool met) {
    return met ? "met" : "MISSED";
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    const knight::bench::ScratchDirectory dir("knight_step_bench");
    TForm1 form;
    Companions& companions = Wire(form);
    form.show();
    form.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("a1"));
    knight::RunSearch(form);
    form.Timer1->stop(); // the browser would share the thread; measure the replay alone
    form.findChild<QScrollBar*>(QStringLiteral("ScrollBar2"))->setValue(1);
    form.Timer2->stop();

    for (const auto& [name, function] :
         {std::pair{"explain/random_step", &ExplainRandomStep},
          std::pair{"explain/next_step", &ExplainNextStep},
          std::pair{"stack_and_code/random_step", &StackAndCodeOfRandomStep},
          std::pair{"words/random_step", &WordsOfRandomStep},
          std::pair{"scene/random_step", &SceneOfRandomStep},
          std::pair{"paint/random_step", &PaintRandomStep},
          std::pair{"paint_part/scene", &SceneOfTitledRandomStep},
          std::pair{"lesson/4x5_a1_kept", &LessonKept},
          std::pair{"lesson/4x5_a1_streamed", &LessonStreamed}})
        benchmark::RegisterBenchmark(name, function)
            ->Repetitions(Repetitions)
            ->ReportAggregatesOnly(true);
    for (const auto& [name, part] :
         {std::pair{"paint_part/path", Part::Path}, std::pair{"paint_part/circles", Part::Circles},
          std::pair{"paint_part/marks", Part::Marks}, std::pair{"paint_part/texts", Part::Texts}})
        benchmark::RegisterBenchmark(name, &PaintPartOfRandomStep, part)
            ->Repetitions(Repetitions)
            ->ReportAggregatesOnly(true);
    for (const knight::BoardShape board : KeptBoards) {
        benchmark::RegisterBenchmark(KeptName(board).c_str(), &LessonKeptOn, board)
            ->Repetitions(Repetitions)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(StreamedName(board).c_str(), &LessonStreamedOn, board)
            ->Repetitions(Repetitions)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("replay/tick", &ReplayTick, &form)
        ->Repetitions(Repetitions)
        ->ReportAggregatesOnly(true);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    summary.Print();

    // The main window alone, its repaints paced as the program paces them and, as the
    // baseline, painted at every tick.
    auto* pacer = form.findChild<RepaintPacer*>();
    const PaintCounter frames(
        form.findChild<QTableWidget*>(QStringLiteral("StringGrid2"))->viewport());
    const auto framesSent = [&frames] { return frames.Count(); };
    std::vector<double> pacedTicks, pacedFrames, pacedCpu, eachTicks, eachFrames, eachCpu;
    for (int round = 0; round < Rounds; ++round) {
        const Rates paced = Measure(*form.Timer2, framesSent);
        form.removeEventFilter(pacer);
        const Rates each = Measure(*form.Timer2, framesSent);
        form.installEventFilter(pacer);
        pacedTicks.push_back(paced.ticks);
        pacedFrames.push_back(paced.paints);
        pacedCpu.push_back(paced.cpu);
        eachTicks.push_back(each.ticks);
        eachFrames.push_back(each.paints);
        eachCpu.push_back(each.cpu);
    }
    const double screenRate = form.screen()->refreshRate();
    std::printf("\nThe main window alone at 1 ms a step, medians of %d rounds of %d ms each, "
                "alternating:\n",
                Rounds, MeasureMs);
    std::printf("  %-40s %9.0f ticks/s, %.0f frames/s, %.1f%% CPU\n", "painted at every tick",
                Median(eachTicks), Median(eachFrames), 100 * Median(eachCpu));
    std::printf("  %-40s %9.0f ticks/s, %.0f frames/s, %.1f%% CPU\n", "paced to the screen",
                Median(pacedTicks), Median(pacedFrames), 100 * Median(pacedCpu));
    std::printf("  %-40s %9.1f /s (screen: %.0f frames/s: %s)\n", "frames sent, paced",
                Median(pacedFrames), screenRate, Verdict(Median(pacedFrames) <= screenRate * 1.02));
    std::printf("  %-40s %8.1f%% (target <= %.0f%%: %.2fx, %s)\n", "CPU of a core, paced",
                100 * Median(pacedCpu), 100 * MainWindowCpuTarget,
                Median(pacedCpu) / MainWindowCpuTarget,
                Verdict(Median(pacedCpu) <= MainWindowCpuTarget));
    std::printf("  %-40s %9.1f%% (target >= %.0f%%: %s)\n", "ticks, paced / every tick",
                100 * Median(pacedTicks) / Median(eachTicks), 100 * TickRateTarget,
                Verdict(Median(pacedTicks) >= TickRateTarget * Median(eachTicks)));

    // The overview beside it: the replay's line moves at every step.
    OverviewWindow* overview = companions.OpenOverview();
    auto* overviewPacer = overview->findChild<RepaintPacer*>();
    const PaintCounter plotPaints(overview->findChild<OverviewPlot*>());
    const auto plotFrames = [&plotPaints] { return plotPaints.Count(); };
    std::vector<double> linePaced, lineEach;
    for (int round = 0; round < Rounds; ++round) {
        linePaced.push_back(Measure(*form.Timer2, plotFrames).paints);
        overview->removeEventFilter(overviewPacer);
        lineEach.push_back(Measure(*form.Timer2, plotFrames).paints);
        overview->installEventFilter(overviewPacer);
    }
    overview->hide();
    std::printf("  %-40s %9.1f /s paced, %.1f /s at every tick (screen: %.0f frames/s: %s)\n",
                "overview's frames, its line moving", Median(linePaced), Median(lineEach),
                screenRate, Verdict(Median(linePaced) <= screenRate * 1.02));

    // The step window full screen on a projector's 1366x768.
    StepWindow* window = companions.OpenStep();
    window->hide();
    window->resize(FullScreen);
    const auto boardPaints = [window] { return window->Board()->Paints(); };
    QTimer empty;
    empty.setInterval(1);
    std::vector<double> idle, closed, open, paints, cpuClosed, cpuOpen, mainClosed, mainOpen;
    for (int round = 0; round < Rounds; ++round) {
        idle.push_back(Measure(empty, boardPaints).ticks);
        const Rates without = Measure(*form.Timer2, boardPaints);
        window->show();
        window->resize(FullScreen);
        const Rates with = Measure(*form.Timer2, boardPaints);
        window->hide();
        closed.push_back(without.ticks);
        cpuClosed.push_back(without.cpu);
        open.push_back(with.ticks);
        paints.push_back(with.paints);
        cpuOpen.push_back(with.cpu);
        mainClosed.push_back(without.main);
        mainOpen.push_back(with.main);
    }
    const double c = Median(closed), o = Median(open), p = Median(paints);
    const double rate = window->screen()->refreshRate();
    std::printf("\nReplay at 1 ms a step, the step window %dx%d, medians of %d rounds of %d ms "
                "each, alternating:\n",
                FullScreen.width(), FullScreen.height(), Rounds, MeasureMs);
    std::printf("  %-40s %9.0f ticks/s\n", "an empty 1 ms timer", Median(idle));
    std::printf("  %-40s %9.0f ticks/s\n", "step window closed", c);
    std::printf("  %-40s %9.1f%%\n", "closed / empty timer", 100 * c / Median(idle));
    std::printf("  %-40s %9.0f ticks/s\n", "step window open", o);
    std::printf("  %-40s %9.1f%% (target >= %.0f%%: %s)\n", "open / closed", 100 * o / c,
                100 * TickRateTarget, Verdict(o >= TickRateTarget * c));
    std::printf("  %-40s %9.1f /s (target >= %.0f: %.2fx, %s; screen: %.0f frames/s, %s)\n",
                "frames painted, window open", p, FramesTarget, p / FramesTarget,
                Verdict(p >= FramesTarget), rate,
                p <= rate * 1.02 ? "at most one a frame" : "MORE than one a frame");
    std::printf("  %-40s %8.1f%% closed, %.1f%% open\n", "CPU time of the process",
                100 * Median(cpuClosed), 100 * Median(cpuOpen));
    // What the window adds to the main thread, shared out over the frames it painted.
    const double mainAdded = Median(mainOpen) - Median(mainClosed);
    std::printf("  %-40s %8.1f%% closed, %.1f%% open\n", "CPU time of the main thread",
                100 * Median(mainClosed), 100 * Median(mainOpen));
    std::printf("  %-40s %9.3f ms (target <= %.1f ms: %s)\n", "main thread's time a frame",
                p > 0 ? 1e3 * mainAdded / p : 0.0, MainFrameTargetMs,
                Verdict(p > 0 && 1e3 * mainAdded / p <= MainFrameTargetMs));
    benchmark::Shutdown();
    return 0;
}
