#include "companions.h"

#include "companionplace.h"
#include "formreplay.h"
#include "gridkeys.h"
#include "keyshelp.h"
#include "overviewwindow.h"
#include "run/searchrun.h"
#include "stepwindow.h"
#include "tform1.h"
#include "treewindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>

namespace {

// Assistive technology sees a plain widget as a mere filler, even one that is a window of its own:
// the companion windows are frames, named by their titles, as the main window is; and the pictures
// in them (the step's board, the overview's plot) are graphics, read by their names and
// descriptions.
QAccessibleInterface* CompanionAccessible(const QString& className, QObject* object) {
    if (!object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("OverviewWindow") || className == QLatin1String("StepWindow") ||
        className == QLatin1String("TreeWindow"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == QLatin1String("StepBoard") || className == QLatin1String("OverviewPlot"))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    return nullptr;
}

} // namespace

Companions::Companions(TForm1& form)
    : QObject(&form), form_(form), replay_(new FormReplay(form)),
      keys_(new GridKeys(form, *form.GridOf(TForm1::Grid::StringGrid1),
                         *form.GridOf(TForm1::Grid::StringGrid2), *replay_)) {
    static const bool companionsAsFrames = (QAccessible::installFactory(CompanionAccessible), true);
    (void)companionsAsFrames;
    // All are ways into the replay too, so they close its context menu.
    overviewAction_ = AddOpener("OverviewAction", QStringLiteral("Обзор поиска"), Qt::Key_F2,
                                [](Companions& c) { c.OpenOverview(); });
    stepAction_ = AddOpener("StepAction", QStringLiteral("Шаг поиска"), Qt::Key_F3,
                            [](Companions& c) { c.OpenStep(); });
    treeAction_ = AddOpener("TreeAction", QStringLiteral("Дерево поиска"), Qt::Key_F4,
                            [](Companions& c) { c.OpenTree(); });
    connect(&form, &TForm1::resultsChanged, this, &Companions::RefreshOpeners);
    keyshelp::Attach(&form, keyshelp::Window::Main);
}

ReplayControl& Companions::Replay() const {
    return *replay_;
}

QAction* Companions::AddOpener(const char* name, const QString& text, Qt::Key key,
                               void (*open)(Companions&)) {
    auto* action = new QAction(text, &form_);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setEnabled(knight::HasFinishedRun());
    form_.addAction(action);
    connect(action, &QAction::triggered, this, [this, open] { open(*this); });
    keys_->AddReplayAction(action);
    return action;
}

void Companions::RefreshOpeners() {
    const bool finished = knight::HasFinishedRun();
    overviewAction_->setEnabled(finished);
    stepAction_->setEnabled(finished);
    treeAction_->setEnabled(finished);
}

QAction* Companions::ActionOf(Opener opener) const {
    switch (opener) {
    case Opener::Overview:
        return overviewAction_;
    case Opener::Step:
        return stepAction_;
    case Opener::Tree:
        break;
    }
    return treeAction_;
}

OverviewWindow* Companions::OpenOverview() {
    if (overview_ == nullptr) {
        overview_ = new OverviewWindow(&form_, *replay_);
        keyshelp::Attach(overview_, keyshelp::Window::Overview);
        Settle(*overview_);
    }
    overview_->Open();
    return overview_;
}

StepWindow& Companions::MakeStep() {
    if (step_ == nullptr) {
        step_ = new StepWindow(&form_, *replay_);
        keyshelp::Attach(step_, keyshelp::Window::Step);
        Settle(*step_);
    }
    return *step_;
}

StepWindow* Companions::OpenStep() {
    MakeStep().Open();
    return step_;
}

TreeWindow* Companions::OpenTree() {
    if (tree_ == nullptr) {
        // The tree follows whatever the step window shows, the main run or a lesson.
        tree_ = new TreeWindow(&form_, MakeStep().Shown());
        keyshelp::Attach(tree_, keyshelp::Window::Tree);
        Settle(*tree_);
    }
    tree_->Open();
    return tree_;
}

void Companions::Settle(QWidget& window) {
    PlaceCompanion(window, form_, [this] { return form_.StartSquareBoxOnScreen(); });
    // F2, F3 and F4 open or raise a companion from any of the program's windows: the same
    // actions, so that a key never has two meanings in one window.
    window.addActions({overviewAction_, stepAction_, treeAction_});
}

Companions& Wire(TForm1& form) {
    return *new Companions(form);
}
