// The main window's search replay behind the one interface the other windows use: the cursor is
// the form's ReplayStep, the pace ScrollBar2's and Timer2's, and the actions the replay table's,
// which the lower grid's keys and menu use as well.
#pragma once

#include "replaycontrol.h"

class ReplayActions;
class TForm1;

class FormReplay final : public ReplayControl {
    Q_OBJECT

public:
    // The replay of `form`; the form owns it.
    explicit FormReplay(TForm1& form);

    ReplayActions& Actions() const { return *actions_; }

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
    ReplayActions* actions_;
};
