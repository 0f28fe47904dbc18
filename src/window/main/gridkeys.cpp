#include "gridkeys.h"

#include "cellcursor.h"
#include "engine/runstate.h"
#include "formreplay.h"
#include "replayactions.h"
#include "replaycontrol.h"
#include "run/browse.h"
#include "run/searchrun.h"
#include "tform1.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTableWidget>

namespace {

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
    const char* name; // the action's objectName
    const char* text;
    QKeyCombination key;
    void (GridKeys::*run)();
    bool separatorBefore;
};

const GridKeys::ActionEntry GridKeys::BrowserActions[] = {
    {"BrowserToggle", "Стоп / пуск", Qt::Key_Space, &GridKeys::ToggleBrowser, false},
    {"BrowserPrevious", "Предыдущее решение", Qt::Key_Left, &GridKeys::ShowPreviousTour, true},
    {"BrowserNext", "Следующее решение", Qt::Key_Right, &GridKeys::ShowNextTour, false},
    {"BrowserFirst", "Первое решение", Qt::Key_Home, &GridKeys::ShowFirstTour, false},
    {"BrowserLast", "Последнее решение", Qt::Key_End, &GridKeys::ShowLastTour, false},
    {"BrowserGoTo", "Перейти к решению…", Qt::ControlModifier | Qt::Key_G, &GridKeys::AskTour,
     true},
};

GridKeys::GridKeys(TForm1& form, QTableWidget& browserGrid, QTableWidget& replayGrid,
                   FormReplay& replay)
    : QObject(&form), form_(form), replay_(replay), browserGrid_(&browserGrid),
      replayGrid_(&replayGrid), browserMenu_(new QMenu(browserGrid_)),
      replayMenu_(new QMenu(replayGrid_)),
      tourInReplay_(new QAction(QStringLiteral("Показать это решение в повторе поиска"), this)) {
    browserMenu_->setObjectName(QStringLiteral("BrowserMenu"));
    replayMenu_->setObjectName(QStringLiteral("ReplayMenu"));
    AddBrowserActions();
    AddReplayActions();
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
        // Captured by copy under names of their own: clang before 16 cannot capture a structured
        // binding, and the browser build compiles with clang.
        connect(grid, &QWidget::customContextMenuRequested, menu, [g = grid, m = menu](QPoint at) {
            // A scroll area reports the place in its viewport's coordinates.
            m->popup(g->viewport()->mapToGlobal(at));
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
    // The replay's keys on StringGrid2 are the replay's own, looked at before this filter's.
    replay_.ShareKeys(replayGrid_);
    // Ctrl and the arrows walk the cells, before any of the keys above looks at them.
    CellCursor::Install(browserGrid_);
    CellCursor::Install(replayGrid_);
    connect(&form, &TForm1::resultsChanged, this, &GridKeys::Refresh);
    Refresh();
}

void GridKeys::SetNumberAsker(NumberAsker asker) {
    asker_ = asker;
    replay_.Actions().SetNumberAsker(std::move(asker));
}

void GridKeys::AddBrowserActions() {
    for (const ActionEntry& entry : BrowserActions) {
        if (entry.separatorBefore)
            browserMenu_->addSeparator();
        auto* action = new QAction(QString::fromUtf8(entry.text), browserMenu_);
        action->setObjectName(QString::fromLatin1(entry.name));
        // The key is shown in the menu. The action lives in the menu alone, where a widget
        // shortcut never fires: the grid's key filter triggers it, so that the key acts only
        // while the grid has the focus and always before the grid's own use of it.
        action->setShortcut(QKeySequence(entry.key));
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, [this, run = entry.run] {
            if (HasTours())
                (this->*run)();
        });
        browserMenu_->addAction(action);
        browserActions_.append(action);
    }
}

void GridKeys::AddReplayActions() {
    for (const ReplayActionRow& row : ReplayActionTable) {
        if (row.separatorBefore)
            replayMenu_->addSeparator();
        replayMenu_->addAction(replay_.ActionOf(row.action));
    }
}

void GridKeys::AddReplayAction(QAction* action) {
    if (extraSeparator_ == nullptr)
        extraSeparator_ = replayMenu_->addSeparator();
    replayMenu_->addAction(action);
}

bool GridKeys::HasTours() const {
    return knight::HasFinishedRun() && knight::State.SolutionCount > 0;
}

void GridKeys::Refresh() {
    for (QAction* action : std::as_const(browserActions_))
        action->setEnabled(HasTours());
    tourInReplay_->setEnabled(HasTours() && knight::State.ShownSolution > 0);
    replay_.Actions().Refresh();
}

bool GridKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || (watched != browserGrid_ && watched != replayGrid_))
        return QObject::eventFilter(watched, event);
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (watched == browserGrid_) {
        if (QAction* action = ReplayControl::ActionForKey(browserActions_, key)) {
            Refresh();
            keySource_ = browserGrid_;
            action->trigger();
            keySource_ = nullptr;
            return true;
        }
    }
    return MovesTheCurrentCell(key);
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
    AskNumber(asker_, keySource_ != nullptr ? keySource_ : browserGrid_, question,
              knight::State.SolutionCount, knight::State.ShownSolution,
              &knight::ParseSolutionNumber, [self = QPointer(this)](std::int32_t k) {
                  // The tours may have changed while the dialog was open; a number past them is
                  // refused.
                  if (self && knight::GoToSolution(k))
                      self->form_.ShowSolution();
              });
}

void GridKeys::ShowTourInReplay() {
    if (HasTours() && knight::State.ShownSolution > 0)
        form_.JumpReplayTo(knight::State.SolutionSteps[knight::State.ShownSolution]);
}
