// The step window's controls: buttons that are the shown replay's own actions (the previous
// tour, one step back, pause or go on, one step on, the next tour) and the lesson's menu, the
// replay's stops, and a line with the replay's pace (or the quiz's score) beside the button that
// saves the picture.
#pragma once

#include "replaycontrol.h"
#include "steppanel.h"

#include <QStringList>
#include <QWidget>

#include <utility>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class ReplayStops;

class StepControls : public QWidget, public StepPanel {
    Q_OBJECT

public:
    // The buttons' tooltips name the keys of `keys`, which both replays share; the stops' boxes
    // and the lesson's menu are placed here.
    StepControls(QWidget* parent, const ReplayControl& keys, ReplayStops& stops, QMenu* lesson);

    void Show(const StepView& view) override;
    void SetSizes(const TextSizes& sizes) override;

    // Whether the replay runs (the pause button's caption), and the line under the buttons.
    void ShowState(bool running, const QString& line);
    // The buttons work as `replay`'s actions do, unless `held`: a question waits.
    void Refresh(const ReplayControl& replay, bool held);

    // The controls in the order Tab takes them.
    std::vector<QWidget*> TabChain() const;
    // The saving button's caption, which the window's Ctrl+S action shares.
    static QString SaveText();

signals:
    void actionClicked(ReplayControl::Action action);
    void saveClicked();

private:
    QPushButton* AddButton(ReplayControl::Action action, const char* name, const QString& text,
                           const QString& what, const ReplayControl& keys,
                           const QStringList& captions = {});

    std::vector<std::pair<QPushButton*, ReplayControl::Action>> buttons_;
    QPushButton* toggle_ = nullptr;
    QPushButton* lesson_;
    QPushButton* save_;
    QLabel* line_;
    ReplayStops& stops_;
};
