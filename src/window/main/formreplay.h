// The main window's search replay behind the one interface the other windows use: the actions
// are the lower grid's, the pace is ScrollBar2's and Timer2's, the steps are the form's.
#pragma once

#include "replaycontrol.h"

class GridKeys;
class TForm1;

class FormReplay final : public ReplayControl {
    Q_OBJECT

public:
    // The replay of `form`, whose lower grid `keys` serves; the form owns it.
    FormReplay(TForm1& form, GridKeys& keys);

    QAction* ActionOf(Action action) const override;
    void ShareKeys(QWidget* widget) override;
    std::int32_t Step() const override;
    void JumpTo(std::int32_t s) override;
    bool IsRunning() const override;
    void SetRunning(bool running) override;
    int Interval() const override;
    void SetInterval(int ms) override;
    int MinimumInterval() const override;
    int MaximumInterval() const override;
    QString StartSquare() const override;
    const knight::RecordedRun* Run() const override;

private:
    TForm1& form_;
    GridKeys& keys_;
};
