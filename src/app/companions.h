// The main window's companions, built and wired to it in this one place, by main() and by the
// tests alike: the grid keys, the search replay as the other windows see it, and the windows
// beside the main one, "Обзор поиска" on F2, "Шаг поиска" on F3 and "Дерево поиска" on F4. The main
// window knows none of them; they reach it through its public routines and signals.
#pragma once

#include <QObject>
#include <QPointer>

class FormReplay;
class GridKeys;
class OverviewWindow;
class QAction;
class ReplayControl;
class QWidget;
class StepWindow;
class TForm1;
class TreeWindow;

class Companions : public QObject {
    Q_OBJECT

public:
    // The main window's own actions that open a companion window.
    enum class Opener {
        Overview, // "Обзор поиска", F2
        Step,     // "Шаг поиска", F3
        Tree,     // "Дерево поиска", F4
    };

    GridKeys& Keys() const { return *keys_; }
    ReplayControl& Replay() const;
    // Anywhere in the main window and in either companion, and at the end of the replay's
    // context menu; enabled while there is a finished run.
    QAction* ActionOf(Opener opener) const;

    // The companion window, made when first asked for, then shown and raised.
    OverviewWindow* OpenOverview();
    StepWindow* OpenStep();
    // The tree of the run the step window shows: the step window is made for it, unshown,
    // when there is none yet.
    TreeWindow* OpenTree();

private:
    friend Companions& Wire(TForm1& form);
    explicit Companions(TForm1& form);
    QAction* AddOpener(const char* name, const QString& text, Qt::Key key,
                       void (*open)(Companions&));
    void RefreshOpeners();
    void Settle(QWidget& window); // a companion just made: its place and its keys
    StepWindow& MakeStep();       // the step window, made unshown when there is none

    TForm1& form_;
    FormReplay* replay_;
    GridKeys* keys_;
    QAction* overviewAction_;
    QAction* stepAction_;
    QAction* treeAction_;
    QPointer<OverviewWindow> overview_;
    QPointer<StepWindow> step_;
    QPointer<TreeWindow> tree_;
};

// Builds the companions of `form` and wires them to it. The form owns them; call once per form.
Companions& Wire(TForm1& form);
