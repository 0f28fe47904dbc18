// What the search step window costs while it follows the replay at its fastest, one step a
// millisecond, after a run from a1:
//   - explaining a step, its words and its picture: Google Benchmark, medians of repetitions;
//   - one replay tick, the handler alone: Google Benchmark, as above;
//   - the replay's tick rate with the window closed and open, beside an empty 1 ms timer, in
//     this one process, in alternating rounds so that the machine's load falls on all alike, and
//     the window's repaints a second beside the screen's frame rate;
//   - a lesson's search on 4x5 from a1, kept whole for the window and streamed without keeping
//     anything: Google Benchmark, medians of repetitions.
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "benchsupport.h"
#include "companions.h"
#include "engine/runstate.h"
#include "lesson/lessonsearch.h"
#include "medianreporter.h"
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

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

namespace {

using knight::State;

constexpr int Repetitions = 10;
constexpr int MeasureMs = 2000;
constexpr int Rounds = 5;
constexpr double ExplainTargetUs = 5;
constexpr double TickRateTarget = 0.90;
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

// As the board draws a step at about a projector's size: its still part from a copy made once,
// the step's part over it.
void PaintRandomStep(benchmark::State& st) {
    const std::vector<std::int32_t> steps = RandomSteps();
    constexpr qreal Scale = 1.2;
    const QSize size = (StepScene(StepPicture{}).Size() * Scale).toSize();
    QImage still(size, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&still);
        StepScene(StepPicture{}).PaintStill(painter, Scale);
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    std::size_t i = 0;
    for (auto _ : st) {
        const std::int32_t s = steps[i++ & (steps.size() - 1)];
        StepPicture picture = PictureAt(s);
        picture.title = StepTitle(s, State.StepCount);
        QPainter painter(&image);
        painter.drawImage(0, 0, still);
        StepScene(picture).PaintStep(painter, Scale);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// A lesson the window might be asked for: 4x5 from a1, 71 322 steps and 32 tours.
constexpr knight::BoardShape LessonBoard{4, 5};
constexpr knight::Square LessonStart{1, 1};

// Each run keeps its steps in a vector of its own, 1.1 MB grown through smaller ones. Whether
// that memory's pages are touched for the first time is the allocator's affair: glibc hands
// out new pages until it has seen a larger block freed, as the cases before this one free them,
// and then reuses its own. Run alone (--benchmark_filter=lesson), this case shows the first
// touch, which on a virtual machine, where a page fault is dear, is most of its time.
void LessonKept(benchmark::State& st) {
    for (auto _ : st) {
        const knight::LessonRun run = knight::SearchLesson(LessonBoard, LessonStart);
        benchmark::DoNotOptimize(run.StepCount());
    }
}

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
        const Times* kept = Median("lesson/4x5_a1_kept");
        const Times* streamed = Median("lesson/4x5_a1_streamed");
        if (kept != nullptr && streamed != nullptr)
            std::printf("  %-40s %9.3f ms kept, %.3f ms streamed (%.1f ns, %.1f ns a step)\n",
                        "lesson search 4x5 from a1, median", kept->wall * 1e3, streamed->wall * 1e3,
                        kept->wall * 1e9 / LessonSteps, streamed->wall * 1e9 / LessonSteps);
    }
};

// Ticks per second of `timer` over MeasureMs of the event loop, and the board's repaints.
struct Rates {
    double ticks;
    double paints;
    double cpu; // seconds of this process's CPU time a second
};

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}
Rates Measure(QTimer& timer, const StepBoard& board) {
    long ticks = 0;
    const auto counter = QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    const int paintsBefore = board.Paints();
    const double cpuBefore = CpuSeconds();
    QElapsedTimer clock;
    timer.start();
    clock.start();
    while (clock.elapsed() < MeasureMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    timer.stop();
    QObject::disconnect(counter);
    return {static_cast<double>(ticks) / seconds, (board.Paints() - paintsBefore) / seconds,
            (CpuSeconds() - cpuBefore) / seconds};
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
          std::pair{"lesson/4x5_a1_kept", &LessonKept},
          std::pair{"lesson/4x5_a1_streamed", &LessonStreamed}})
        benchmark::RegisterBenchmark(name, function)
            ->Repetitions(Repetitions)
            ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("replay/tick", &ReplayTick, &form)
        ->Repetitions(Repetitions)
        ->ReportAggregatesOnly(true);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    summary.Print();

    StepWindow* window = companions.OpenStep();
    window->hide();
    QTimer empty;
    empty.setInterval(1);
    std::vector<double> idle, closed, open, paints, cpuClosed, cpuOpen;
    for (int round = 0; round < Rounds; ++round) {
        idle.push_back(Measure(empty, *window->Board()).ticks);
        const Rates without = Measure(*form.Timer2, *window->Board());
        window->show();
        const Rates with = Measure(*form.Timer2, *window->Board());
        window->hide();
        closed.push_back(without.ticks);
        cpuClosed.push_back(without.cpu);
        open.push_back(with.ticks);
        paints.push_back(with.paints);
        cpuOpen.push_back(with.cpu);
    }
    const double c = Median(closed), o = Median(open), p = Median(paints);
    const double frames = window->screen()->refreshRate();
    std::printf("\nReplay at 1 ms a step, medians of %d rounds of %d ms each, alternating:\n",
                Rounds, MeasureMs);
    std::printf("  %-40s %9.0f ticks/s\n", "an empty 1 ms timer", Median(idle));
    std::printf("  %-40s %9.0f ticks/s\n", "step window closed", c);
    std::printf("  %-40s %9.1f%%\n", "closed / empty timer", 100 * c / Median(idle));
    std::printf("  %-40s %9.0f ticks/s\n", "step window open", o);
    std::printf("  %-40s %9.1f%% (target >= %.0f%%: %s)\n", "open / closed", 100 * o / c,
                100 * TickRateTarget, o >= TickRateTarget * c ? "met" : "MISSED");
    std::printf("  %-40s %9.1f /s (screen: %.0f frames/s: %s)\n", "board repaints, window open", p,
                frames, p <= frames * 1.02 ? "at most one a frame" : "MORE than one a frame");
    std::printf("  %-40s %8.1f%% closed, %.1f%% open\n", "CPU time of the process",
                100 * Median(cpuClosed), 100 * Median(cpuOpen));
    benchmark::Shutdown();
    return 0;
}
