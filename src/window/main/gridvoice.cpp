/*
 * Turns what the form shows into words for a screen reader, both as descriptions of the grids and
 * as speech. The form's signals and Timer1's active property drive it: a new tour or step goes to
 * its grid's Announcer and, through Follow, to its PacedSpeech, while pausing and going on pass
 * through SayRunning. The wording is built on the spot from knight::State, so the form must update
 * the state before it emits; ShowReplayStep, for one, sets ReplayStep first.
 */
#include "gridvoice.h"

#include "announcer.h"
#include "engine/runstate.h"
#include "eventpacer.h"
#include "run/searchrun.h"
#include "speaker.h"
#include "tform1.h"

#include <QEvent>
#include <QLocale>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>

namespace {

QString Number(qint64 n) {
    return QLocale(QLocale::Russian, QLocale::Russia).toString(n);
}

} // namespace

// text() comes back here with the display role and falls through to the base class, so there is no
// endless recursion, and what the grid paints is untouched.
QVariant SquareCell::data(int role) const {
    if (role != Qt::AccessibleTextRole)
        return QTableWidgetItem::data(role);
    const QString move = text();
    return square_ + (move.isEmpty() ? QStringLiteral(": пусто") : QStringLiteral(": ход ") + move);
}

GridVoice::GridVoice(TForm1& form, QTableWidget* browser, QTableWidget* replay,
                     QScrollBar* browserSpeed, QScrollBar* replaySpeed)
    : QObject(&form), browserGrid_(browser), replayGrid_(replay),
      browser_(new Announcer(browser, &GridVoice::BrowserDescription)),
      replay_(new Announcer(replay, &GridVoice::ReplayDescription)),
      browserSpeech_(new PacedSpeech(this, [browser] { return browser->hasFocus(); })),
      replaySpeech_(new PacedSpeech(this, [replay] { return replay->hasFocus(); })) {
    Speaker::Instance();
    VoiceSpeed(browserSpeed, &GridVoice::BrowserSpeed);
    VoiceSpeed(replaySpeed, &GridVoice::ReplaySpeed);
    connect(&form, &TForm1::solutionShown, browser_, [this] {
        browser_->Changed();
        Follow(browserSpeech_, browserGrid_, BrowserDescription());
    });
    connect(&form, &TForm1::replayStepShown, replay_, [this] {
        replay_->Changed();
        Follow(replaySpeech_, replayGrid_, ReplayDescription());
    });
    connect(&form, &TForm1::replayRunningChanged, replay_, [this](bool running) {
        if (!running)
            replay_->TellNow();
        if (!knight::HasFinishedRun())
            return;
        // The plus binds tighter than the question mark, so the step is added to the "stopped"
        // wording alone.
        SayRunning(running ? QStringLiteral("Повтор поиска идёт")
                           : QStringLiteral("Повтор поиска остановлен, ") + ReplayDescription());
    });
    // The notifier must be kept in browserRunning_: once it is destroyed, the callback is
    // unregistered.
    browserRunning_ = form.Timer1->bindableActive().addNotifier([this, &form] {
        const bool running = form.Timer1->isActive();
        if (!running)
            browser_->TellNow();
        if (knight::HasFinishedRun() && knight::State.SolutionCount > 0)
            SayRunning(running ? QStringLiteral("Показ решений идёт")
                               : QStringLiteral("Показ решений остановлен"));
    });
    connect(&form, &TForm1::resultsChanged, this, [this] {
        browser_->TellNow();
        replay_->TellNow();
        // Lines about the previous results are dropped before the new result is spoken. The signal
        // also follows a mere edit of the start square, hence the check for a finished run.
        browserSpeech_->Drop();
        replaySpeech_->Drop();
        if (knight::HasFinishedRun())
            Speaker::Say(RunResult());
    });
    connect(&form, &TForm1::startSquareRefused, this, [](bool enter) {
        Speaker::Say(enter ? QStringLiteral("Начальное поле не набрано: нужны буква от a до e "
                                            "и цифра от 1 до 5")
                           : QStringLiteral("Этот знак не подходит: нужны буква от a до e и "
                                            "цифра от 1 до 5"));
    });
}

void GridVoice::Follow(PacedSpeech* speech, QTableWidget* grid, const QString& line) {
    // A key in another window (the step window follows the same replay) speaks for itself.
    const bool byKey = Speaker::ByKey() && grid->window()->isActiveWindow();
    // A tick reaches a focused grid with byKey false and is paced; a key in the grid's own window
    // is spoken even when the focus is elsewhere, say on a button.
    if (byKey || grid->hasFocus())
        speech->Changed(line, byKey);
}

void GridVoice::SayRunning(QString line) {
    if (!Speaker::ByKey())
        return;
    // A key that moves the replay pauses it too: the step it shows says more than the pause.
    const int said = Speaker::SaidCount();
    // JumpReplayTo stops Timer2 first and shows the step afterwards, within one call. Queued, this
    // check runs after both: if the count was 7 and the step has made it 8, the pause goes unsaid.
    QMetaObject::invokeMethod(
        this,
        [said, line = std::move(line)] {
            if (Speaker::SaidCount() == said)
                Speaker::Say(line);
        },
        Qt::QueuedConnection);
}

namespace {

// Says a speed bar's value when the focus comes to it.
class FocusVoice : public QObject {
public:
    FocusVoice(QScrollBar* bar, QString (*say)(int)) : QObject(bar), say_(say) {
        bar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            Speaker::Say(say_(static_cast<QScrollBar*>(watched)->value()));
        // The base class returns false, so the bar still receives its focus event.
        return QObject::eventFilter(watched, event);
    }

private:
    QString (*say_)(int);
};

} // namespace

void GridVoice::VoiceSpeed(QScrollBar* bar, QString (*say)(int)) {
    eventpacer::Mute(bar, QAccessible::ValueChanged);
    new FocusVoice(bar, say);
    connect(bar, &QScrollBar::valueChanged, this, [bar, say](int value) {
        // The focus test keeps the bar silent when SetReplayInterval moves it from elsewhere.
        if (Speaker::ByKey() && bar->hasFocus())
            Speaker::Say(say(value));
    });
}

// The 'g' format drops trailing zeros and the locale writes a decimal comma: position 20 gives
// "2", 25 gives "2,5".
QString GridVoice::BrowserSpeed(int position) {
    // A tenth of a second a step of the bar.
    return QLocale(QLocale::Russian, QLocale::Russia).toString(position / 10.0, 'g', 4) +
           QStringLiteral(" с на решение");
}

QString GridVoice::ReplaySpeed(int ms) {
    return QString::number(ms) + QStringLiteral(" мс на ход");
}

QString GridVoice::RunResult() {
    const auto& state = knight::State;
    const QString moves =
        QStringLiteral("Сделано пробных ходов конём ") + QString::number(state.StepCount);
    if (state.SolutionCount == 0)
        return QStringLiteral("Решений нет. ") + moves;
    return QStringLiteral("Найдено решений %1. ").arg(state.SolutionCount) + moves;
}

QString GridVoice::BrowserDescription() {
    const auto& state = knight::State;
    // Tours count from 1, so a ShownSolution of 0 means that none is on the grid.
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
    const std::int32_t* last = first + state.SolutionCount;
    // The binary search needs SolutionSteps in ascending order from slot 1; slot 0 is skipped.
    // With steps 40, 95 and 210, replay step 95 is found at offset 1 and named tour 2, while step
    // 100 lands on 210 and adds nothing. Without tours first equals last, which must be tested
    // before the pointer is read.
    const std::int32_t* tour = std::lower_bound(first, last, state.ReplayStep);
    if (tour != last && *tour == state.ReplayStep)
        description += QStringLiteral(", решение ") + Number(tour - first + 1);
    return description;
}
