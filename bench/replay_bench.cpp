// How fast the search replay can go: the tick rate of Timer2 at one step per millisecond,
// beside an empty 1 ms QTimer in the same process, and the cost of one replay tick.
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise. The window is shown, so
// each tick also pays for repainting the grid and the step box, as on a screen.

#include "engine/runstate.h"
#include "run/searchrun.h"
#include "tform1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

constexpr int MeasureMs = 2000;
constexpr int Rounds = 5;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Ticks per second of `timer` over MeasureMs of the event loop, counting its timeouts.
double TickRate(QTimer& timer) {
    long ticks = 0;
    const auto counter = QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    QElapsedTimer clock;
    timer.start();
    clock.start();
    while (clock.elapsed() < MeasureMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    timer.stop();
    QObject::disconnect(counter);
    return static_cast<double>(ticks) / seconds;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // The run writes its report into the working directory: use a throwaway one.
    const auto previous = std::filesystem::current_path();
    const auto workdir = std::filesystem::temp_directory_path() / "knight5-replay-bench";
    std::filesystem::create_directories(workdir);
    std::filesystem::current_path(workdir);

    TForm1 form;
    form.show();
    form.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("a1"));
    knight::RunSearch(form);
    form.Timer1->stop(); // the browser would share the thread; measure the replay alone
    form.findChild<QScrollBar*>(QStringLiteral("ScrollBar2"))->setValue(1);
    form.Timer2->stop();

    QTimer empty;
    empty.setInterval(1);
    std::printf("%-10s %18s %18s %8s\n", "timer type", "empty 1 ms timer", "Timer2 replay",
                "ratio");
    for (const auto type : {Qt::CoarseTimer, Qt::PreciseTimer}) {
        empty.setTimerType(type);
        form.Timer2->setTimerType(type);
        std::vector<double> emptyRates, replayRates;
        for (int round = 0; round < Rounds; ++round) { // interleaved, so that noise hits both
            emptyRates.push_back(TickRate(empty));
            replayRates.push_back(TickRate(*form.Timer2));
        }
        const double e = Median(emptyRates), r = Median(replayRates);
        std::printf("%-10s %14.0f /s %14.0f /s %7.1f%%\n",
                    type == Qt::CoarseTimer ? "coarse" : "precise", e, r, 100.0 * r / e);
    }

    // One tick's own work (empty the grid, move the cursor, show the step), alone and with the
    // repaint that follows it on screen.
    for (const bool repaint : {false, true}) {
        constexpr int Ticks = 5000;
        std::vector<double> costs;
        for (int round = 0; round < Rounds; ++round) {
            QElapsedTimer clock;
            clock.start();
            for (int i = 0; i < Ticks; ++i) {
                form.Timer2Timer();
                if (repaint)
                    QCoreApplication::processEvents();
            }
            costs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e3 / Ticks);
        }
        std::printf("one replay tick%s: median %.1f us (%d rounds of %d)\n",
                    repaint ? " with its repaint" : ", handler alone", Median(costs), Rounds,
                    Ticks);
    }
    std::printf("steps replayed: %d of %d\n", knight::State.ReplayStep, knight::State.StepCount);

    std::filesystem::current_path(previous);
    std::filesystem::remove_all(workdir);
    return 0;
}
