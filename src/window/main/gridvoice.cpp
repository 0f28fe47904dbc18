/*
 * Words the two grids for a screen reader and decides when the words are told. Signals and timer
 * changes of the form reach one Announcer per grid: Changed() after a tour or step is shown,
 * TellNow() when a timer stops or the results change. The descriptions are static and read
 * knight::State afresh on each call.
 */
#include "gridvoice.h"

#include "announcer.h"
#include "engine/runstate.h"
#include "tform1.h"

#include <QLocale>
#include <QTableWidget>

#include <algorithm>

namespace {

QString Number(qint64 n) {
    return QLocale(QLocale::Russian, QLocale::Russia).toString(n);
}

} // namespace

QVariant SquareCell::data(int role) const {
    // Every other role goes to the base class, so the cell still displays the bare number.
    if (role != Qt::AccessibleTextRole)
        return QTableWidgetItem::data(role);
    const QString move = text();
    return square_ + (move.isEmpty() ? QStringLiteral(": пусто") : QStringLiteral(": ход ") + move);
}

GridVoice::GridVoice(TForm1& form, QTableWidget* browser, QTableWidget* replay)
    : QObject(&form), browser_(new Announcer(browser, &GridVoice::BrowserDescription)),
      replay_(new Announcer(replay, &GridVoice::ReplayDescription)) {
    connect(&form, &TForm1::solutionShown, browser_, [this] { browser_->Changed(); });
    connect(&form, &TForm1::replayStepShown, replay_, [this] { replay_->Changed(); });
    connect(&form, &TForm1::replayRunningChanged, replay_, [this](bool running) {
        if (!running)
            replay_->TellNow();
    });
    // The notifier is kept in a member because destroying it would end the subscription.
    browserRunning_ = form.Timer1->bindableActive().addNotifier([this, &form] {
        if (!form.Timer1->isActive())
            browser_->TellNow();
    });
    connect(&form, &TForm1::resultsChanged, this, [this] {
        browser_->TellNow();
        replay_->TellNow();
    });
}

QString GridVoice::BrowserDescription() {
    const auto& state = knight::State;
    if (state.SolutionCount == 0 || state.ShownSolution == 0)
        return {};
    return QStringLiteral("Решение %1 из %2")
        .arg(Number(state.ShownSolution), Number(state.SolutionCount));
}

QString GridVoice::ReplayDescription() {
    const auto& state = knight::State;
    if (state.StepCount == 0 || state.ReplayStep == 0)
        return {};
    QString description = QStringLiteral("Шаг поиска %1 из %2")
                              .arg(Number(state.ReplayStep), Number(state.StepCount));
    // A step that completes a tour says which one.
    const std::int32_t* first = state.SolutionSteps + 1;
    // SolutionSteps is used from index 1, and the binary search needs its steps in ascending
    // order.
    const std::int32_t* last = first + state.SolutionCount;
    const std::int32_t* tour = std::lower_bound(first, last, state.ReplayStep);
    // With tours found at steps 40 and 90, step 90 stops at offset 1 and gives tour 2; step 50
    // also stops there, but 90 differs, so no tour is named.
    if (tour != last && *tour == state.ReplayStep)
        description += QStringLiteral(", решение ") + Number(tour - first + 1);
    return description;
}
