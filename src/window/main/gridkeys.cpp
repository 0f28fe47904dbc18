#include "gridkeys.h"

#include "engine/runstate.h"
#include "run/browse.h"
#include "run/searchrun.h"
#include "run/showntext.h"
#include "tform1.h"

#include <QAction>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>

namespace {

// How far PageUp and PageDown move the replay; the menu texts say the same.
constexpr std::int32_t ReplayPage = 1000;

// A refused text is shown back to the user in the dialog; a long paste would stretch it.
constexpr std::size_t ShownAnswerLimit = 20;

QString Excerpt(const QString& text) {
    return QString::fromStdString(knight::ShownText(text.toStdString(), ShownAnswerLimit));
}

// Keys that QTableWidget would spend on moving its current cell or searching the cells' texts.
// They are kept from it whether or not they mean anything here, so that a key of ours never
// reaches it by another way. Tab and Backtab are not among them: they move the focus on.
bool MovesTheCurrentCell(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Space:
        return true;
    default:
        break;
    }
    const bool commandKey =
        key.modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return !commandKey && !key.text().isEmpty() && key.text().front().isPrint();
}

} // namespace

struct GridKeys::ActionEntry {
    Side side;
    const char* name; // the action's objectName
    const char* text;
    QKeyCombination key;
    void (GridKeys::*run)();
    bool separatorBefore;
    bool needsTours = false; // does nothing after a run without tours, so shows disabled then
};

const GridKeys::ActionEntry GridKeys::Actions[] = {
    {Side::Browser, "BrowserToggle", "Стоп / пуск", Qt::Key_Space, &GridKeys::ToggleBrowser, false},
    {Side::Browser, "BrowserPrevious", "Предыдущее решение", Qt::Key_Left,
     &GridKeys::ShowPreviousTour, true},
    {Side::Browser, "BrowserNext", "Следующее решение", Qt::Key_Right, &GridKeys::ShowNextTour,
     false},
    {Side::Browser, "BrowserFirst", "Первое решение", Qt::Key_Home, &GridKeys::ShowFirstTour,
     false},
    {Side::Browser, "BrowserLast", "Последнее решение", Qt::Key_End, &GridKeys::ShowLastTour,
     false},
    {Side::Browser, "BrowserGoTo", "Перейти к решению…", Qt::ControlModifier | Qt::Key_G,
     &GridKeys::AskTour, true},

    {Side::Replay, "ReplayToggle", "Пауза / продолжить", Qt::Key_Space, &GridKeys::ToggleReplay,
     false},
    {Side::Replay, "ReplayBack", "Ход назад", Qt::Key_Left, &GridKeys::StepBack, true},
    {Side::Replay, "ReplayForward", "Ход вперёд", Qt::Key_Right, &GridKeys::StepForward, false},
    {Side::Replay, "ReplayPageBack", "На 1000 ходов назад", Qt::Key_PageUp, &GridKeys::PageBack,
     false},
    {Side::Replay, "ReplayPageForward", "На 1000 ходов вперёд", Qt::Key_PageDown,
     &GridKeys::PageForward, false},
    {Side::Replay, "ReplayFirst", "Первый ход", Qt::Key_Home, &GridKeys::JumpToFirstStep, false},
    {Side::Replay, "ReplayLast", "Последний ход", Qt::Key_End, &GridKeys::JumpToLastStep, false},
    {Side::Replay, "ReplayPreviousTour", "Предыдущее решение", Qt::Key_Up,
     &GridKeys::JumpToPreviousTour, true, true},
    {Side::Replay, "ReplayNextTour", "Следующее решение", Qt::Key_Down, &GridKeys::JumpToNextTour,
     false, true},
    {Side::Replay, "ReplayGoTo", "Перейти к ходу…", Qt::ControlModifier | Qt::Key_G,
     &GridKeys::AskStep, true},
};

// The texts of one number dialog; %1 is the highest number, %2 a refused text.
struct GridKeys::NumberQuestion {
    const char* title;
    const char* label;
    const char* refusal;
};

GridKeys::GridKeys(TForm1& form)
    : QObject(&form), form_(form),
      browserGrid_(form.findChild<QTableWidget*>(QStringLiteral("StringGrid1"))),
      replayGrid_(form.findChild<QTableWidget*>(QStringLiteral("StringGrid2"))),
      browserMenu_(new QMenu(browserGrid_)), replayMenu_(new QMenu(replayGrid_)),
      tourInReplay_(new QAction(QStringLiteral("Показать это решение в повторе поиска"), this)) {
    browserMenu_->setObjectName(QStringLiteral("BrowserMenu"));
    replayMenu_->setObjectName(QStringLiteral("ReplayMenu"));
    AddActions(Side::Browser, browserMenu_, browserActions_);
    AddActions(Side::Replay, replayMenu_, replayActions_);
    Q_ASSERT(replayActions_.size() == static_cast<qsizetype>(ReplayControl::Action::AskStep) + 1);
    // Not one of the keyed actions above: it has no key (the menu key opens the menu), and it
    // needs a tour on show, not just tours.
    tourInReplay_->setObjectName(QStringLiteral("BrowserShowInReplay"));
    browserMenu_->addSeparator();
    browserMenu_->addAction(tourInReplay_);
    connect(tourInReplay_, &QAction::triggered, this, &GridKeys::ShowTourInReplay);

    for (auto [grid, menu] :
         {std::pair{browserGrid_, browserMenu_}, std::pair{replayGrid_, replayMenu_}}) {
        grid->installEventFilter(this);
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, menu, [grid, menu](QPoint at) {
            // A scroll area reports the place in its viewport's coordinates.
            menu->popup(grid->viewport()->mapToGlobal(at));
        });
        connect(menu, &QMenu::aboutToShow, this, &GridKeys::Refresh);
        // A current cell would stand out on a grid that shows a path, as if it were part of the
        // path. So the grids keep none, however one came about: a click, the focus coming in by
        // Tab, a key this filter let through.
        QItemSelectionModel* cells = grid->selectionModel();
        connect(cells, &QItemSelectionModel::currentChanged, grid, [cells](QModelIndex current) {
            if (current.isValid())
                cells->clearCurrentIndex();
        });
    }
    connect(&form, &TForm1::resultsChanged, this, &GridKeys::Refresh);
    Refresh();

    asker_ = [this](const QString& title, const QString& label,
                    const QString& text) -> std::optional<QString> {
        QInputDialog dialog(&form_);
        dialog.setWindowTitle(title);
        dialog.setLabelText(label);
        dialog.setTextValue(text);
        dialog.setInputMethodHints(Qt::ImhDigitsOnly);
        // The label may repeat what was typed: it must never be taken for markup.
        for (QLabel* shown : dialog.findChildren<QLabel*>())
            shown->setTextFormat(Qt::PlainText);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    };
}

void GridKeys::AddActions(Side side, QMenu* menu, QList<QAction*>& actions) {
    for (const ActionEntry& entry : Actions) {
        if (entry.side != side)
            continue;
        if (entry.separatorBefore)
            menu->addSeparator();
        auto* action = new QAction(QString::fromUtf8(entry.text), menu);
        action->setObjectName(QString::fromLatin1(entry.name));
        // The key is shown in the menu. The action lives in the menu alone, where a widget
        // shortcut never fires: the grid's key filter triggers it, so that the key acts only
        // while the grid has the focus and always before the grid's own use of it.
        action->setShortcut(QKeySequence(entry.key));
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setData(entry.needsTours);
        connect(action, &QAction::triggered, this, [this, action, side, run = entry.run] {
            if (Works(side, *action))
                (this->*run)();
        });
        menu->addAction(action);
        actions.append(action);
    }
}

QAction* GridKeys::ReplayAction(ReplayControl::Action action) const {
    // The replay's rows of the table stand in the order of ReplayControl::Action.
    return replayActions_.at(static_cast<qsizetype>(action));
}

void GridKeys::AddReplayAction(QAction* action) {
    if (extraSeparator_ == nullptr)
        extraSeparator_ = replayMenu_->addSeparator();
    replayMenu_->addAction(action);
}

void GridKeys::ShareReplayKeys(QWidget* widget) {
    replayKeyWidgets_.append(widget);
    widget->installEventFilter(this);
    connect(widget, &QObject::destroyed, this,
            [this](QObject* gone) { replayKeyWidgets_.removeAll(gone); });
}

bool GridKeys::HasResults(Side side) const {
    return knight::HasFinishedRun() && (side == Side::Replay || knight::State.SolutionCount > 0);
}

bool GridKeys::Works(Side side, const QAction& action) const {
    return HasResults(side) && (!action.data().toBool() || knight::State.SolutionCount > 0);
}

void GridKeys::Refresh() {
    for (QAction* action : std::as_const(browserActions_))
        action->setEnabled(Works(Side::Browser, *action));
    for (QAction* action : std::as_const(replayActions_))
        action->setEnabled(Works(Side::Replay, *action));
    tourInReplay_->setEnabled(HasResults(Side::Browser) && knight::State.ShownSolution > 0);
}

bool GridKeys::eventFilter(QObject* watched, QEvent* event) {
    const bool shared = replayKeyWidgets_.contains(watched);
    if (event->type() != QEvent::KeyPress ||
        (watched != browserGrid_ && watched != replayGrid_ && !shared))
        return QObject::eventFilter(watched, event);
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (QAction* action = ReplayControl::ActionForKey(
            watched == browserGrid_ ? browserActions_ : replayActions_, key)) {
        Refresh();
        action->trigger();
        return true;
    }
    return !shared && MovesTheCurrentCell(key);
}

std::optional<std::int32_t>
GridKeys::AskNumber(const NumberQuestion& question, std::int32_t last, std::int32_t current,
                    std::optional<std::int32_t> (*parse)(std::string_view)) {
    const QString title = QString::fromUtf8(question.title);
    QString label = QString::fromUtf8(question.label).arg(last);
    QString text = current > 0 ? QString::number(current) : QString();
    for (;;) {
        const std::optional<QString> answer = asker_(title, label, text);
        if (!answer)
            return std::nullopt;
        if (const auto number = parse(answer->toStdString()))
            return number;
        label = QString::fromUtf8(question.refusal).arg(last).arg(Excerpt(*answer));
        text = *answer;
    }
}

// --- The browser ---

void GridKeys::ToggleBrowser() {
    form_.Button2Click();
}

void GridKeys::ShowPreviousTour() {
    form_.Button3Click();
}

void GridKeys::ShowNextTour() {
    form_.Button4Click();
}

void GridKeys::ShowFirstTour() {
    if (knight::FirstSolution())
        form_.ShowSolution();
}

void GridKeys::ShowLastTour() {
    if (knight::LastSolution())
        form_.ShowSolution();
}

void GridKeys::AskTour() {
    static constexpr NumberQuestion question = {
        "Перейти к решению", "Номер решения, от 1 до %1:",
        "«%2» — нет решения с таким номером.\nНомер решения, от 1 до %1:"};
    const auto k = AskNumber(question, knight::State.SolutionCount, knight::State.ShownSolution,
                             &knight::ParseSolutionNumber);
    if (k && knight::GoToSolution(*k))
        form_.ShowSolution();
}

void GridKeys::ShowTourInReplay() {
    if (HasResults(Side::Browser) && knight::State.ShownSolution > 0)
        form_.JumpReplayTo(knight::State.SolutionSteps[knight::State.ShownSolution]);
}

// --- The replay ---

void GridKeys::ToggleReplay() {
    form_.SetTimerEnabled(TForm1::Timer::Timer2, !form_.ReplayRunning());
}

void GridKeys::JumpBy(std::int32_t delta) {
    form_.JumpReplayTo(knight::ReplayStepBy(knight::State.ReplayStep, delta));
}

void GridKeys::StepBack() {
    JumpBy(-1);
}

void GridKeys::StepForward() {
    JumpBy(1);
}

void GridKeys::PageBack() {
    JumpBy(-ReplayPage);
}

void GridKeys::PageForward() {
    JumpBy(ReplayPage);
}

void GridKeys::JumpToFirstStep() {
    form_.JumpReplayTo(1);
}

void GridKeys::JumpToLastStep() {
    form_.JumpReplayTo(knight::State.StepCount);
}

void GridKeys::JumpToPreviousTour() {
    if (const auto step = knight::PreviousTourStep(knight::State.ReplayStep))
        form_.JumpReplayTo(*step);
}

void GridKeys::JumpToNextTour() {
    if (const auto step = knight::NextTourStep(knight::State.ReplayStep))
        form_.JumpReplayTo(*step);
}

void GridKeys::AskStep() {
    static constexpr NumberQuestion question = {
        "Перейти к ходу",
        "Номер хода, от 1 до %1:", "«%2» — нет хода с таким номером.\nНомер хода, от 1 до %1:"};
    const auto s = AskNumber(question, knight::State.StepCount, knight::State.ReplayStep,
                             &knight::ParseStepNumber);
    if (s)
        form_.JumpReplayTo(*s);
}
